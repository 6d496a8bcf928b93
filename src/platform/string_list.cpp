#include "platform/string_list.h"

#include <cstring>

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
  if (index < 0 || index > Count()) throw EListError(index);
  lines_.insert(lines_.begin() + index, line);
}

void StringList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(index);
  lines_.erase(lines_.begin() + index);
}

void StringList::SetText(const std::string& text) {
  lines_.clear();
  std::size_t end = text.find('\0');
  if (end == std::string::npos) end = text.size();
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
  std::string text;
  char buffer[16384];
  for (;;) {
    std::int32_t n = env->FileRead(handle, buffer, sizeof buffer);
    if (n < 0) {
      int code = env->LastError();
      env->FileClose(handle);
      throw EFOpenError(name, code);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  env->FileClose(handle);
  SetText(text);
}

void StringList::SaveToFile(const std::string& name) const {
  Env* env = Env::Default();
  std::int32_t handle = env->FileCreate(name, Share::Exclusive);
  if (handle <= 0) throw EFCreateError(name, env->LastError());
  std::string text = Text();
  std::size_t done = 0;
  while (done < text.size()) {
    std::size_t chunk = text.size() - done;
    if (chunk > (1u << 30)) chunk = 1u << 30;
    std::int32_t n = env->FileWrite(handle, text.data() + done, static_cast<std::int32_t>(chunk));
    if (n <= 0 || static_cast<std::size_t>(n) != chunk) {
      int code = n < 0 ? env->LastError() : kErrDiskFull;
      if (code == 0 || IsDiskFull(code)) code = kErrDiskFull;
      env->FileClose(handle);
      throw EFCreateError(name, code);
    }
    done += chunk;
  }
  if (!env->FileClose(handle)) throw EFCreateError(name, kErrDiskFull);
}

}  // namespace platform
