/*
 * Splits, trims and joins CP932 drive paths. Every separator search goes through
 * cp932::LastDelimiter, so a 0x5C trailing byte is never taken for "\". Parent is built from
 * WithoutTrailingSeparators, IsRoot and LastDelimiter. JoinInto adds a "\" only when
 * EndsWithSeparator finds none at the end of the folder.
 */
#include "platform/drive_path.h"

#include "platform/cp932.h"

namespace platform::drive_path {

std::string Root(char letter) {
  return {cp932::AsciiUpper(letter), ':', '\\'};
}

bool IsRoot(std::string_view path) {
  // Only the colon's place is checked, not that the first byte is a letter.
  return (path.size() == 2 || (path.size() == 3 && path[2] == '\\')) && path[1] == ':';
}

bool EndsWithSeparator(std::string_view path) {
  // A path ending in the 0x5C second byte of 表 has its last real separator earlier, so this is
  // false.
  return !path.empty() && LastSeparator(path) == path.size() - 1;
}

std::string_view WithoutTrailingSeparators(std::string_view path) {
  while (EndsWithSeparator(path) && !IsRoot(path)) path.remove_suffix(1);
  return path;
}

std::size_t LastSeparator(std::string_view path) {
  return cp932::LastDelimiter(path, "\\");
}

std::string_view LastName(std::string_view path) {
  const std::size_t cut = cp932::LastDelimiter(path, "\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view FolderPart(std::string_view path) {
  const std::size_t cut = cp932::LastDelimiter(path, "\\:");
  return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

std::string Parent(std::string_view path) {
  path = WithoutTrailingSeparators(path);
  if (IsRoot(path)) return {};
  const std::size_t cut = cp932::LastDelimiter(path, "\\:");
  if (cut == std::string_view::npos) return {};
  std::string parent(path.substr(0, cut + 1));
  if (parent.back() == ':') return parent + '\\';  // "C:Work" lies in "C:\"
  // "C:\Work\Data\" is trimmed to "C:\Work\Data" and cut after index 7, which gives "C:\Work". For
  // "C:\Work" the cut gives "C:\", and a root keeps its "\".
  return std::string(WithoutTrailingSeparators(parent));
}

void JoinInto(std::string& out, std::string_view folder, std::string_view name) {
  out.reserve(folder.size() + 1 + name.size());
  out.assign(folder);
  // An empty folder has no separator at the end, so "" and "a" give "\a".
  if (!EndsWithSeparator(folder)) out += '\\';
  out.append(name);
}

std::string Join(std::string_view folder, std::string_view name) {
  std::string out;
  JoinInto(out, folder, name);
  return out;
}

}  // namespace platform::drive_path
