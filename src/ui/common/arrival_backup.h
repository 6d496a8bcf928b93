// What an inserted medium does while automatic backup is on: a list this
// PC trusts runs in the backup window just as "バックアップ" runs it, on the
// drive letter the medium got; any other list runs nothing.
//
// The run's drive is the medium's letter for that run only: BackupDrive,
// FolderList and the settings file are what they were once the window has
// closed, so that the main window, the editor and the next manual backup
// still mean the stored drive.
#pragma once

#include <string>

namespace ui::flows {

class ArrivalSide {
 public:
  virtual ~ArrivalSide() = default;
  // Shows FolderList in the editor and the backup window modally.
  virtual void RunBackupWindow() = 0;
  // Shows FolderList in the editor again.
  virtual void ShowFolderList() = 0;
};

enum class ArrivalResult { Ran, NoList, Untrusted };

ArrivalResult BackupOnArrival(ArrivalSide& side, char letter);

// The drive text of a letter, as the drive dialog writes it: "f:".
std::string DriveOfLetter(char letter);

}  // namespace ui::flows
