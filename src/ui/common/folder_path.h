// The folders of a drive path, as the folder tree shows them (CP932, "\"
// separators, platform/drive_path.h).
#pragma once

#include <string>
#include <vector>

namespace ui {

// The folders from the root down to dir: "C:\a\b" gives "C:\", "C:\a",
// "C:\a\b". A trailing "\" is ignored.
std::vector<std::string> FolderChain(const std::string& dir);

// The last component of a folder path; the root itself for a root.
std::string FolderDisplayName(const std::string& dir);

}  // namespace ui
