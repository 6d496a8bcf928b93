/*
 * Splits a drive path into its folders below the root. From these it gives the chain of folder
 * paths from the root down, and the name a folder shows.
 */
#include "ui/common/folder_path.h"

#include <string_view>

#include "platform/drive_path.h"

namespace ui {

namespace {

// The names below the root of dir, the root's own "\" and empty names
// skipped.
std::vector<std::string_view> NamesBelowRoot(std::string_view dir) {
  std::vector<std::string_view> names;
  // Skips the three-character "C:\" prefix, so "C:" or "C:\" leaves no names.
  std::string_view rest = dir.size() > 3 ? dir.substr(3) : std::string_view();
  while (!rest.empty()) {
    const std::size_t cut = platform::drive_path::LastSeparator(rest);
    const std::string_view name = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
    // Names are taken from the end and inserted at the front. For "C:\a\b\" the first name is
    // empty and skipped, then "b", then "a", giving a, b.
    if (!name.empty()) names.insert(names.begin(), name);
    if (cut == std::string_view::npos) break;
    rest = rest.substr(0, cut);
  }
  return names;
}

}  // namespace

std::vector<std::string> FolderChain(const std::string& dir) {
  std::vector<std::string> chain;
  if (dir.size() < 2) return chain;
  chain.push_back(platform::drive_path::Root(dir[0]));
  for (const std::string_view name : NamesBelowRoot(dir))
    chain.push_back(platform::drive_path::Join(chain.back(), name));
  return chain;
}

std::string FolderDisplayName(const std::string& dir) {
  // A path shorter than "C:" comes back unchanged.
  if (dir.size() < 2) return dir;
  const std::vector<std::string_view> names = NamesBelowRoot(dir);
  return names.empty() ? platform::drive_path::Root(dir[0]) : std::string(names.back());
}

}  // namespace ui
