/*
 * Sets up the backup drive the commands work on and checks that its medium is there.
 * LoadStoredDrive first sets the drive to C: and then lets the settings file override it. The
 * Require functions print their reason on standard error and return false, and the caller then
 * ends.
 */
#include "cli/stored_drive.h"

#include "FileSub/FileSub.h"
#include "cli/terminal_text.h"
#include "platform/env.h"
#include "platform/errors.h"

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

bool RequireMedium(const std::string& drive) {
  platform::Env* env = platform::Env::Default();
  // Only the drive letter is passed. A successful free-space query is taken to mean a medium is
  // present.
  if (env->GetDiskSpace(drive[0], nullptr)) return true;
  PrintError("no medium in " + ToTerminal(drive) + " (" +
             ToTerminal(platform::SystemErrorText(env->LastError())) + ")");
  return false;
}

bool RequireStoredMedium() {
  return RequireStoredDrive() && RequireMedium(filesub::BackupDrive.Text());
}

}  // namespace cli
