#include "ui/common/folder_path.h"

#include <cctype>

#include "platform/cp932.h"

namespace ui {

std::string DriveRoot(char letter) {
  return {static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), ':', '\\'};
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (!dir.empty() && platform::cp932::LastDelimiter(dir, "\\") == dir.size() - 1)
    return dir + name;
  return dir + "\\" + name;
}

std::vector<std::string> FolderChain(const std::string& dir) {
  std::vector<std::string> chain;
  if (dir.size() < 2) return chain;
  chain.push_back(DriveRoot(dir[0]));
  std::string current = chain.front();
  std::string part;
  for (std::size_t i = 3; i <= dir.size(); ++i) {
    const bool end = i == dir.size();
    if (!end && platform::cp932::IsLeadByte(static_cast<unsigned char>(dir[i])) &&
        i + 1 < dir.size()) {
      part += dir.substr(i, 2);
      ++i;
      continue;
    }
    if (end || dir[i] == '\\') {
      if (!part.empty()) {
        current = JoinPath(current, part);
        chain.push_back(current);
        part.clear();
      }
      continue;
    }
    part += dir[i];
  }
  return chain;
}

std::string FolderDisplayName(const std::string& dir) {
  const std::vector<std::string> chain = FolderChain(dir);
  if (chain.size() <= 1) return chain.empty() ? dir : chain.front();
  const std::string& last = chain.back();
  return last.substr(platform::cp932::LastDelimiter(last, "\\") + 1);
}

}  // namespace ui
