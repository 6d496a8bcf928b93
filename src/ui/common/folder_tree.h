// The folder tree list's entries: the chain of folders from the root down
// to the open folder, then the open folder's subfolders (hidden and system
// folders left out). The toolkits draw the entries; opening happens here.
//
// Errors: SetDirectory and SetDrive throw platform::EInOutError(kErrNotReady)
// when the drive is not ready; the tree then stays as it was.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ui {

struct FolderEntry {
  std::string path;  // CP932 drive path, such as "C:\Work"
  std::string name;  // what the entry shows: the last name, a root whole
  int level;         // indent steps
  bool open;         // part of the chain down to the open folder
};

class FolderTree {
 public:
  // Opens startFolder, or only names it as open while its drive is not
  // ready (it is listed once the drive is).
  explicit FolderTree(const std::string& startFolder);

  // The open folder, such as "C:\Work" (a root as "C:\").
  const std::string& Directory() const { return directory_; }
  const std::vector<FolderEntry>& Entries() const { return entries_; }
  // The row of the open folder itself.
  int OpenRow() const { return openRow_; }

  // Opens folder; a folder that went away opens its nearest remaining
  // parent.
  void SetDirectory(const std::string& folder);
  // Opens the current folder of drive letter (the folder last open on it,
  // else its root). Returns false, doing nothing, for the drive already
  // open.
  bool SetDrive(char letter);

 private:
  std::string directory_;
  std::vector<FolderEntry> entries_;
  int openRow_ = -1;
  // Each drive's current folder, as the system keeps one per drive.
  std::map<char, std::string> driveFolders_;
};

}  // namespace ui
