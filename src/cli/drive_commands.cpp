#include "cli/drive_commands.h"

#include <cctype>
#include <cstdio>

#include "FileSub/FileSub.h"
#include "cli/stored_drive.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "cli/usage_error.h"
#include "engine/drive_entry_text.h"

namespace cli {

namespace {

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

// "e:" or "E:" as the drive dialog gives it: lower case.
std::string DriveArgument(const std::string& arg, platform::Env& env) {
  const bool shaped = arg.size() == 2 && arg[1] == ':' &&
                      std::isalpha(static_cast<unsigned char>(arg[0])) &&
                      static_cast<unsigned char>(arg[0]) < 0x80;
  if (!shaped)
    throw UsageError("drive: '" + arg +
                     "' is not a drive letter with its colon, such as e:");
  const char letter =
      static_cast<char>(std::tolower(static_cast<unsigned char>(arg[0])));
  if (env.KindOfDrive(letter) == platform::DriveKind::Unknown)
    throw UsageError("drive: there is no drive '" + arg +
                     "' (muravelt-cli drives lists them)");
  return std::string{letter, ':'};
}

}  // namespace

ExitStatus RunDriveCommand(const std::vector<std::string>& args,
                           platform::Env& env) {
  if (args.size() > 1)
    throw UsageError("drive: unexpected argument '" + args[1] + "'");
  if (args.empty()) {
    if (!RequireStoredDrive()) return ExitStatus::NothingToDo;
    WriteText(stdout, ToTerminal(filesub::BackupDrive.Text()) + "\n");
    return ExitStatus::Complete;
  }
  const std::string drive = DriveArgument(args[0], env);
  // The record keeps bytes that a shorter text does not cover, so it must
  // hold what the program would hold at this point before it is stored.
  LoadStoredDrive();
  filesub::SetBackupDrive(drive);
  filesub::SaveDriveSetting();
  return ExitStatus::Complete;
}

ExitStatus RunDrivesCommand(const std::vector<std::string>& args,
                            platform::Env& env) {
  if (!args.empty())
    throw UsageError("drives: unexpected argument '" + args[0] + "'");
  for (const platform::DriveInfo& drive : env.Drives()) {
    WriteText(stdout, ToTerminal(engine::DriveEntryText(drive)) + "  " +
                          KindWord(drive.kind) + "  " +
                          ToTerminal(engine::DriveTipText(drive)) + "\n");
  }
  return ExitStatus::Complete;
}

}  // namespace cli
