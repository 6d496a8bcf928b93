/*
 * Builds the folder tree's rows for one open folder and remembers each drive's last open folder
 * for drive switches. SetDirectory checks the drive root, trims the path to its deepest existing
 * folder and lists that folder's visible subfolders. Only after that does it replace the tree's
 * state.
 */
#include "ui/common/folder_tree.h"

#include <cctype>

#include "platform/drive_path.h"
#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "ui/common/folder_path.h"

namespace ui {

namespace drive_path = platform::drive_path;

namespace {

char Upper(char letter) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

bool IsListedFolder(const platform::FindData& entry) {
  if (entry.Issue != platform::EntryIssue::None) return false;
  if ((entry.Attr & platform::faDirectory) == 0) return false;
  if ((entry.Attr & (platform::faHidden | platform::faSysFile)) != 0) return false;
  return entry.Name != "." && entry.Name != "..";
}

}  // namespace

FolderTree::FolderTree(const std::string& startFolder) {
  try {
    SetDirectory(startFolder);
  } catch (const platform::PlatformError&) {
    directory_ = startFolder;
  }
}

bool FolderTree::SetDrive(char letter) {
  if (!directory_.empty() && Upper(directory_[0]) == Upper(letter)) return false;
  const auto known = driveFolders_.find(Upper(letter));
  // Keys are upper case, so "c" and "C" find the same remembered folder.
  SetDirectory(known != driveFolders_.end() ? known->second : drive_path::Root(letter));
  return true;
}

void FolderTree::SetDirectory(const std::string& folder) {
  platform::Env* env = platform::Env::Default();
  std::vector<std::string> chain = FolderChain(folder);
  if (chain.empty() || !env->DirectoryExists(chain.front()))
    throw platform::EInOutError(platform::kErrNotReady);
  while (chain.size() > 1 && !env->DirectoryExists(chain.back())) chain.pop_back();

  std::vector<FolderEntry> entries;
  const int openLevels = static_cast<int>(chain.size());
  for (int level = 0; level < openLevels; ++level)
    entries.push_back({chain[level], FolderDisplayName(chain[level]), level, true});
  const std::string& open = chain.back();
  if (auto listing = env->FindFirst(drive_path::Join(open, "*.*"), platform::faDirectory)) {
    platform::FindData entry;
    while (listing->Next(&entry))
      if (IsListedFolder(entry)) entries.push_back({drive_path::Join(open, entry.Name), entry.Name, openLevels, false});
  }

  // Members change only from here on, so a throw above leaves the tree as it was.
  directory_ = open;
  driveFolders_[Upper(directory_[0])] = directory_;
  entries_ = std::move(entries);
  openRow_ = openLevels - 1;
}

}  // namespace ui
