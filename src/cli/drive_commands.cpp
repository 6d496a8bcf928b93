/*
 * Runs the drive and drives commands. With no argument, drive prints the stored backup drive; with
 * a checked letter, it loads the stored drive setting, sets the new drive and saves it. drives
 * prints one line for each drive the Env reports: its entry text, its kind word and its tip. Bad
 * arguments throw UsageError for the caller to report.
 */
#include "cli/drive_commands.h"

#include <cstdio>

#include "FileSub/FileSub.h"
#include "cli/drive_argument.h"
#include "cli/stored_drive.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "cli/usage_error.h"
#include "engine/drive_entry_text.h"

namespace cli {

namespace {

// Gives the word the drives list shows for a kind; Unknown, and any value the switch does not
// name, fall through to "unknown".
const char* KindWord(platform::DriveKind kind) {
  switch (kind) {
    case platform::DriveKind::Removable: return "removable";
    case platform::DriveKind::Fixed: return "fixed";
    case platform::DriveKind::Network: return "network";
    case platform::DriveKind::CdRom: return "cdrom";
    case platform::DriveKind::Ram: return "ram";
    case platform::DriveKind::Unknown: break;
  }
  return "unknown";
}

}  // namespace

ExitStatus RunDriveCommand(const std::vector<std::string>& args,
                           platform::Env& env) {
  if (args.size() > 1)
    throw UsageError("drive: unexpected argument '" + args[1] + "'");
  if (args.empty()) {
    // When RequireStoredDrive returns false there is no drive to print, and the command ends with
    // NothingToDo.
    if (!RequireStoredDrive()) return ExitStatus::NothingToDo;
    WriteText(stdout, ToTerminal(filesub::BackupDrive.Text()) + "\n");
    return ExitStatus::Complete;
  }
  // The argument is checked before anything is loaded, so a bad letter leaves the stored setting
  // as it was.
  const std::string drive = DriveArgument("drive", args[0], env);
  // The record keeps bytes that a shorter text does not cover, so it must
  // hold what the program would hold at this point before it is stored.
  LoadStoredDrive();
  // The drive goes into the loaded setting first; SaveDriveSetting then stores that setting as a
  // whole.
  filesub::SetBackupDrive(drive);
  filesub::SaveDriveSetting();
  return ExitStatus::Complete;
}

ExitStatus RunDrivesCommand(const std::vector<std::string>& args,
                            platform::Env& env) {
  if (!args.empty())
    throw UsageError("drives: unexpected argument '" + args[0] + "'");
  // One line for each drive, in the order env.Drives() gives them, with two spaces between the
  // columns.
  for (const platform::DriveInfo& drive : env.Drives()) {
    WriteText(stdout, ToTerminal(engine::DriveEntryText(drive)) + "  " +
                          KindWord(drive.kind) + "  " +
                          ToTerminal(engine::DriveTipText(drive)) + "\n");
  }
  return ExitStatus::Complete;
}

}  // namespace cli
