// Line-oriented text files with a 128-byte buffer, as the run-time library
// gives them.
//
// Every call returns an input/output result code: 0 for success, else the
// code that EInOutError reports (system codes pass through, 103 for a file
// that is not open, 104 for reading a file open for writing, 105 for
// writing a file open for reading, 100 for reading past the end, 101 for a
// full disk: a write that falls short, or the system's disk-full codes).
//
// Files are opened with Share::DenyWrite: other readers may read them,
// nobody may write them while they are open.
//
// Lines end with CR LF when written. Read, a line ends at CR or CR LF; an
// LF alone stays part of the line. The file ends at its last byte or its
// first 0x1A byte, whichever comes first. Written bytes reach the file when
// the buffer is full and at the latest at Close(); a process that ends with
// the file open loses what is still buffered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();  // closes without flushing: as a process end would

  void Assign(const std::string& name);  // CP932 drive path
  int Reset();    // open an existing file for reading
  int Rewrite();  // create anew for writing
  // Open the file for writing at its end, creating it when it is missing;
  // an existing file is never emptied or replaced. When one of its last
  // 128 bytes, as read, is 0x1A, the file is cut at the first such byte.
  // What is written then starts a line of its own: a last line left open
  // (a writer killed half-way) is ended first (LineEndBeforeAppend).
  int Append();
  // At the end (Eof true), gives an empty line and 0.
  int ReadLn(std::string* line);
  int WriteLn(const std::string& line);
  int Eof(bool* atEnd);
  // Writes what is buffered and closes. When the buffered bytes cannot be
  // written (101, or the system's code) the file stays open with its
  // buffer dropped, so that a second Close() closes it and gives 0.
  int Close();
  bool IsOpen() const { return handle_ > 0; }

 private:
  int FillBuffer();
  int Flush();

  std::string name_;
  std::int32_t handle_ = 0;
  bool writing_ = false;
  bool atEnd_ = false;  // the end of the data, or a 0x1A, was reached
  char buffer_[128] = {};
  int bufferPos_ = 0;
  int bufferEnd_ = 0;
};

// What Append writes first into a file whose last bytes are lastBytes (its
// last 128, or all of a shorter file): CR LF after a line left open, LF
// after a lone CR, nothing after a whole line or where no text is left.
// The text stops at the first 0x1A among them, as Append cuts it.
std::string_view LineEndBeforeAppend(std::string_view lastBytes);

}  // namespace platform
