/*
 * Runs the backup for an inserted medium. Its list file is loaded and checked for trust, then run
 * in the backup window. When the medium's drive differs from the stored one, BackupDrive and
 * FolderList are borrowed for the run.
 */
#include "ui/common/arrival_backup.h"

#include <cctype>
#include <utility>

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "engine/trusted_lists.h"
#include "platform/env.h"

namespace ui::flows {

namespace {

// Compares drive letters only, ignoring case, so "F:" and "f:\x" match; an empty text matches
// nothing.
bool SameDrive(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() &&
         std::tolower(static_cast<unsigned char>(a[0])) ==
             std::tolower(static_cast<unsigned char>(b[0]));
}

}  // namespace

std::string DriveOfLetter(char letter) {
  return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))) + ':';
}

ArrivalResult BackupOnArrival(ArrivalSide& side, char letter) {
  platform::Env* env = platform::Env::Default();
  const std::string drive = DriveOfLetter(letter);
  engine::FolderListData loaded;
  if (!engine::LoadFolderList(env, drive, loaded)) return ArrivalResult::NoList;
  if (!engine::IsListTrusted(env, drive, loaded)) return ArrivalResult::Untrusted;

  const std::string stored = filesub::BackupDrive.Text();
  if (SameDrive(stored, drive)) {
    engine::FolderList = std::move(loaded);
    side.RunBackupWindow();
    return ArrivalResult::Ran;
  }
  // Built before BackupDrive and FolderList are switched. Its destructor puts back the stored
  // drive and a copy of the old list, then redraws the editor, even when the window's run throws.
  struct PutBack {
    ArrivalSide& side;
    std::string drive;
    engine::FolderListData list;
    ~PutBack() {
      filesub::SetBackupDrive(drive);
      engine::FolderList = std::move(list);
      side.ShowFolderList();
    }
  } putBack{side, stored, engine::FolderList};
  filesub::SetBackupDrive(drive);
  engine::FolderList = std::move(loaded);
  side.RunBackupWindow();
  return ArrivalResult::Ran;
}

}  // namespace ui::flows
