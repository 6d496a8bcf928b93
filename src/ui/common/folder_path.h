// Drive-path helpers of the folder tree (CP932, "\" separators; a second
// byte of a double-byte character is never taken for a separator).
#pragma once

#include <string>
#include <vector>

namespace ui {

// "C:\" for drive letter c.
std::string DriveRoot(char letter);

// dir and name joined by one "\" ("C:\" + "a" is "C:\a").
std::string JoinPath(const std::string& dir, const std::string& name);

// The folders from the root down to dir: "C:\a\b" gives "C:\", "C:\a",
// "C:\a\b". A trailing "\" is ignored.
std::vector<std::string> FolderChain(const std::string& dir);

// The last component of a folder path; the root itself for a root.
std::string FolderDisplayName(const std::string& dir);

}  // namespace ui
