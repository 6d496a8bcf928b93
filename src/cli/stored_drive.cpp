#include "cli/stored_drive.h"

#include "FileSub/FileSub.h"
#include "cli/terminal_text.h"

namespace cli {

bool LoadStoredDrive() {
  filesub::SetBackupDrive("C:");
  return filesub::LoadDriveSetting() != 0;
}

bool RequireStoredDrive() {
  if (LoadStoredDrive()) return true;
  PrintError(
      "no backup drive chosen yet; choose the drive of the medium first, "
      "for example: muravelt-cli drive e:");
  return false;
}

}  // namespace cli
