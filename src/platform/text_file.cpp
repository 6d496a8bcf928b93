/*
 * A line-oriented text file over Env handles. Assign names it, Reset opens it for reading, Rewrite
 * creates it, and Append opens or creates it for writing; each of the three closes an open file
 * first. One buffer serves both directions: reading fills it and stops at the first 0x1A, while
 * writing collects lines ended by CR LF and flushes the buffer when it is full or on Close. The
 * methods return 0 or an error code, and a handle_ above 0 marks an open file.
 */
#include "platform/text_file.h"

#include <cstring>

#include "platform/env.h"
#include "platform/error_codes.h"

namespace platform {

namespace {
constexpr char kCtrlZ = 0x1A;

// System codes pass through, except a full disk, which the text-file
// machinery reports as 101 whichever way the medium said it.
int WriteErrorCode(Env* env) {
  int code = env->LastError();
  // A failed write that left LastError at 0 is also reported as a full disk.
  if (code == 0 || IsDiskFull(code)) return kIoDiskFull;
  return code;
}
}  // namespace

TextFile::~TextFile() {
  if (handle_ > 0) {
    // As a process end: what is still buffered is lost.
    try {
      Env::Default()->FileClose(handle_);
    } catch (...) {
    }
    handle_ = 0;
  }
}

void TextFile::Assign(const std::string& name) { name_ = name; }

int TextFile::Reset() {
  if (handle_ > 0) Close();
  Env* env = Env::Default();
  std::int32_t h = env->FileOpen(name_, Access::Read, Share::DenyWrite);
  if (h <= 0) return env->LastError();
  handle_ = h;
  writing_ = false;
  atEnd_ = false;
  bufferPos_ = bufferEnd_ = 0;
  return 0;
}

int TextFile::Rewrite() {
  if (handle_ > 0) Close();
  Env* env = Env::Default();
  std::int32_t h = env->FileCreate(name_, Share::DenyWrite);
  if (h <= 0) return env->LastError();
  handle_ = h;
  writing_ = true;
  atEnd_ = false;
  bufferPos_ = bufferEnd_ = 0;
  return 0;
}

int TextFile::Append() {
  if (handle_ > 0) Close();
  Env* env = Env::Default();
  // One call that never empties: a look that failed or a file that came
  // meanwhile can never turn into a file created anew.
  const std::int32_t h = env->FileOpenOrCreate(name_, Share::DenyWrite);
  if (h <= 0) return env->LastError();
  // Seeking to the end returns the file's size, which bounds the tail read below.
  std::int64_t size = env->FileSeek(0, h, SeekOrigin::End);
  if (size < 0) {
    int code = env->LastError();
    env->FileClose(h);
    return code;
  }
  std::string_view lineEnd;
  if (size > 0) {
    // Example: a 300-byte file reads bytes 172 to 299, while a 50-byte file reads all 50.
    std::int64_t tail = size < 128 ? size : 128;
    char last[128];
    if (env->FileSeek(size - tail, h, SeekOrigin::Begin) < 0 ||
        env->FileRead(h, last, static_cast<std::int32_t>(tail)) != tail) {
      int code = env->LastError();
      env->FileClose(h);
      // A short read that has no system error is reported as reading past the end.
      return code ? code : kIoReadPastEnd;
    }
    const void* z = std::memchr(last, kCtrlZ, static_cast<std::size_t>(tail));
    if (z != nullptr) {
      // cut is the file offset of the first 0x1A in the tail. With size 300, tail 128 and the 0x1A
      // at index 120, cut is 292, and the file is truncated there.
      std::int64_t cut = size - tail + (static_cast<const char*>(z) - last);
      if (env->FileSeek(cut, h, SeekOrigin::Begin) < 0 || !env->FileTruncate(h)) {
        int code = env->LastError();
        env->FileClose(h);
        return code;
      }
    } else if (env->FileSeek(0, h, SeekOrigin::End) < 0) {
      int code = env->LastError();
      env->FileClose(h);
      return code;
    }
    // The line end is judged on the tail up to any 0x1A, so an appended line never starts in the
    // middle of an unfinished last line.
    lineEnd = LineEndBeforeAppend(std::string_view(last, static_cast<std::size_t>(tail)));
  }
  handle_ = h;
  writing_ = true;
  atEnd_ = false;
  bufferEnd_ = 0;
  // Buffered with the first line: both reach the file, or neither.
  bufferPos_ = static_cast<int>(lineEnd.copy(buffer_, lineEnd.size()));
  return 0;
}

int TextFile::FillBuffer() {
  bufferPos_ = bufferEnd_ = 0;
  // Once the end or a 0x1A has been seen, the buffer stays empty and reading stops.
  if (atEnd_) return 0;
  Env* env = Env::Default();
  std::int32_t n = env->FileRead(handle_, buffer_, sizeof buffer_);
  if (n < 0) {
    int code = env->LastError();
    return code ? code : kIoReadPastEnd;
  }
  if (n == 0) {
    atEnd_ = true;
    return 0;
  }
  const void* z = std::memchr(buffer_, kCtrlZ, static_cast<std::size_t>(n));
  if (z != nullptr) {
    n = static_cast<std::int32_t>(static_cast<const char*>(z) - buffer_);
    atEnd_ = true;  // nothing after the 0x1A is ever read
  }
  bufferEnd_ = n;
  return 0;
}

int TextFile::ReadLn(std::string* line) {
  if (handle_ <= 0) return kIoNotOpen;
  if (writing_) return kIoNotForInput;
  line->clear();
  for (;;) {
    if (bufferPos_ == bufferEnd_) {
      if (atEnd_) return 0;
      if (int rc = FillBuffer()) return rc;
      // A fill that found the end returns the line gathered so far, which may be empty.
      if (bufferPos_ == bufferEnd_) return 0;
    }
    const char* start = buffer_ + bufferPos_;
    // Only CR ends a line here. An LF is dropped only right after a CR; elsewhere it stays in the
    // line, so "a\nb\r\n" reads as "a\nb".
    const void* cr = std::memchr(start, '\r', static_cast<std::size_t>(bufferEnd_ - bufferPos_));
    if (cr == nullptr) {
      line->append(start, static_cast<std::size_t>(bufferEnd_ - bufferPos_));
      bufferPos_ = bufferEnd_;
      continue;
    }
    const char* crp = static_cast<const char*>(cr);
    line->append(start, static_cast<std::size_t>(crp - start));
    bufferPos_ = static_cast<int>(crp - buffer_) + 1;
    // An LF right after the CR belongs to the line end.
    if (bufferPos_ == bufferEnd_ && !atEnd_) {
      // When the CR was the buffer's last byte, the next block is read first, so an LF at its
      // start is still consumed.
      if (int rc = FillBuffer()) return rc;
    }
    if (bufferPos_ < bufferEnd_ && buffer_[bufferPos_] == '\n') ++bufferPos_;
    return 0;
  }
}

int TextFile::Flush() {
  if (bufferPos_ == 0) return 0;
  Env* env = Env::Default();
  std::int32_t want = bufferPos_;
  bufferPos_ = 0;  // what could not be written is dropped, not retried
  std::int32_t n = env->FileWrite(handle_, buffer_, want);
  if (n == want) return 0;
  // A short write that reports no error counts as a full disk.
  if (n >= 0) return kIoDiskFull;
  return WriteErrorCode(env);
}

int TextFile::WriteLn(const std::string& line) {
  if (handle_ <= 0) return kIoNotOpen;
  if (!writing_) return kIoNotForOutput;
  auto put = [this](const char* data, std::size_t size) -> int {
    while (size > 0) {
      // put fills the buffer to its end and flushes it each time it is full, so a line longer than
      // the buffer goes out in pieces.
      std::size_t room = sizeof buffer_ - static_cast<std::size_t>(bufferPos_);
      std::size_t n = size < room ? size : room;
      std::memcpy(buffer_ + bufferPos_, data, n);
      bufferPos_ += static_cast<int>(n);
      data += n;
      size -= n;
      if (bufferPos_ == static_cast<int>(sizeof buffer_)) {
        if (int rc = Flush()) return rc;
      }
    }
    return 0;
  };
  if (int rc = put(line.data(), line.size())) return rc;
  // Every line, an empty one too, gets CR LF. A flush error in either part returns at once.
  return put("\r\n", 2);
}

int TextFile::Eof(bool* atEnd) {
  if (handle_ <= 0) return kIoNotOpen;
  if (writing_) {
    *atEnd = true;
    return 0;
  }
  // Reading one block ahead tells a file that ends exactly at the buffer's edge apart from one
  // that goes on.
  if (bufferPos_ == bufferEnd_ && !atEnd_) {
    if (int rc = FillBuffer()) return rc;
  }
  *atEnd = bufferPos_ == bufferEnd_ && atEnd_;
  return 0;
}

int TextFile::Close() {
  if (handle_ <= 0) return kIoNotOpen;
  Env* env = Env::Default();
  if (writing_) {
    // A failed flush leaves the file open with its buffer dropped, so that a
    // second Close() can succeed and free the handle.
    if (int rc = Flush()) return rc;
  }
  std::int32_t h = handle_;
  handle_ = 0;
  bufferPos_ = bufferEnd_ = 0;
  atEnd_ = false;
  // The state is cleared before FileClose, so even a failed close leaves the object closed.
  if (!env->FileClose(h)) return WriteErrorCode(env);
  return 0;
}

std::string_view LineEndBeforeAppend(std::string_view lastBytes) {
  // Example: "ab\r" gives "\n" and "ab" gives "\r\n". "ab\r\n" and an empty text give nothing, and
  // bytes from the first 0x1A on are ignored.
  const std::string_view text = lastBytes.substr(0, lastBytes.find(kCtrlZ));
  if (text.empty() || text.ends_with("\r\n")) return {};
  return text.back() == '\r' ? "\n" : "\r\n";
}

}  // namespace platform
