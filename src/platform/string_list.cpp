/*
 * Keeps a list's lines in a vector, with range-checked access, and splits and joins text at line
 * ends. Files go through the Env: a load reads the whole file under a size limit and then calls
 * SetText. A save writes Text() into name + ".new", and FileReplace then puts that file over the
 * original.
 */
#include "platform/string_list.h"

#include <algorithm>

#include "platform/edit_lock.h"
#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace platform {

const std::string& StringList::Get(int index) const {
  if (index < 0 || index >= Count()) throw EListError(index);
  return lines_[static_cast<std::size_t>(index)];
}

void StringList::Put(int index, const std::string& line) {
  if (index < 0 || index >= Count()) throw EListError(index);
  lines_[static_cast<std::size_t>(index)] = line;
}

void StringList::Insert(int index, const std::string& line) {
  // Unlike the other accessors, Count() is accepted here, which appends at the end.
  if (index < 0 || index > Count()) throw EListError(index);
  lines_.insert(lines_.begin() + index, line);
}

void StringList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(index);
  lines_.erase(lines_.begin() + index);
}

void StringList::SetText(const std::string& text) {
  lines_.clear();
  // Every byte counts, a NUL too: a list read and saved again keeps all
  // its lines.
  const std::size_t end = text.size();
  std::size_t i = 0;
  while (i < end) {
    std::size_t start = i;
    while (i < end && text[i] != '\r' && text[i] != '\n') ++i;
    lines_.emplace_back(text, start, i - start);
    if (i < end && text[i] == '\r') {
      ++i;
      if (i < end && text[i] == '\n') ++i;
    } else if (i < end) {
      ++i;  // LF
    }
  }
}

std::string StringList::Text() const {
  std::string text;
  std::size_t size = 0;
  // Each line takes two more bytes for its CR LF, so the reservation is exact.
  for (const auto& line : lines_) size += line.size() + 2;
  text.reserve(size);
  for (const auto& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void StringList::LoadFromFile(const std::string& name) {
  Env* env = Env::Default();
  std::int32_t handle = env->FileOpen(name, Access::Read, Share::DenyWrite);
  if (handle <= 0) throw EFOpenError(name, env->LastError());
  std::int64_t size = 0;
  // Only the size is asked for here: a file already past the limit skips the loop and is refused
  // below.
  if (!env->FileGetInfo(handle, nullptr, &size, nullptr)) {
    const int code = env->LastError();
    env->FileClose(handle);
    throw EFOpenError(name, code);
  }
  std::string text;
  char buffer[16384];
  // Also a file that grows while it is read stops at the limit.
  while (size <= kMaxFileSize) {
    std::int32_t n = env->FileRead(handle, buffer, sizeof buffer);
    if (n < 0) {
      int code = env->LastError();
      env->FileClose(handle);
      throw EFOpenError(name, code);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // From here on, size counts the bytes read, so the loop stops as soon as more than
    // kMaxFileSize bytes have arrived.
    size = static_cast<std::int64_t>(text.size());
  }
  env->FileClose(handle);
  if (size > kMaxFileSize) throw EFileTooLarge(name, kMaxFileSize);
  SetText(text);
}

void StringList::SaveToFile(const std::string& name) const {
  Env* env = Env::Default();
  const std::int32_t attr = env->FileGetAttr(name);
  // A negative attribute is taken to mean no file, and the save goes ahead.
  if (attr >= 0 && (attr & (faReadOnly | faHidden | faSysFile)) != 0)
    throw EFCreateError(name, kErrAccessDenied);
  const std::string newName = name + ".new";
  const std::int32_t handle = env->FileCreate(newName, Share::Exclusive);
  if (handle <= 0) throw EFCreateError(name, env->LastError());
  // Gives a code even when the Env set none, so a failed step can never read as success.
  const auto failure = [env] { return env->LastError() != 0 ? env->LastError() : kErrGenFailure; };
  const std::string text = Text();
  int code = 0;
  for (std::size_t done = 0; code == 0 && done < text.size();) {
    // Chunks of at most 1 GiB keep each count within std::int32_t.
    const std::size_t chunk = std::min<std::size_t>(text.size() - done, 1u << 30);
    const std::int32_t n =
        env->FileWrite(handle, text.data() + done, static_cast<std::int32_t>(chunk));
    if (static_cast<std::size_t>(n) != chunk) {
      // A short write, or one that failed without saying why, filled the medium.
      code = n < 0 ? env->LastError() : 0;
      if (code == 0 || IsDiskFull(code)) code = kErrDiskFull;
    }
    done += chunk;
  }
  // On the medium before it takes the old file's place.
  if (code == 0 && !env->FileFlush(handle)) code = failure();
  if (!env->FileClose(handle) && code == 0) code = failure();
  if (code == 0 && !env->FileReplace(newName, name)) code = failure();
  if (code == 0) return;
  // Every failure path removes the partial ".new" file before throwing, so the original stays
  // untouched.
  env->DeleteFile(newName);
  throw EFCreateError(name, code);
}

void StringList::RemoveUnfinishedSave(const std::string& name) {
  Env* env = Env::Default();
  const std::string newName = name + ".new";
  if (!env->FileExists(newName)) return;
  // A PlatformError, from taking the lock or from the delete, is swallowed, and the stale file
  // stays for the next save to replace.
  try {
    const EditLock lock(name);
    env->DeleteFile(newName);
  } catch (const PlatformError&) {
  }
}

}  // namespace platform
