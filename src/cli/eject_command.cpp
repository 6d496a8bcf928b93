/*
 * Ejects the medium of the named drive, or of the stored backup drive when no drive is named. A
 * drive without a medium, or an EjectMedium outcome that is not ok, ends with NotEjected. On
 * success it prints that the drive can be removed, after any reason the outcome still carries.
 */
#include "cli/eject_command.h"

#include <cstdio>

#include "FileSub/FileSub.h"
#include "cli/drive_argument.h"
#include "cli/stored_drive.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "cli/usage_error.h"
#include "desktop/eject_medium.h"

namespace cli {

ExitStatus RunEjectCommand(const std::vector<std::string>& args, platform::Env& env) {
  if (args.size() > 1) throw UsageError("eject: unexpected argument '" + args[1] + "'");
  std::string drive;
  if (!args.empty()) {
    drive = DriveArgument("eject", args[0], env);
  } else {
    if (!RequireStoredDrive()) return ExitStatus::NothingToDo;
    drive = filesub::BackupDrive.Text();
  }
  // Nothing to eject: still "not ejected", as a script that ejects expects.
  if (!RequireMedium(drive)) return ExitStatus::NotEjected;
  // drive[0] is the letter of "e:"-shaped text, which is the form both DriveArgument and the
  // stored drive give here.
  const desktop::EjectOutcome outcome = desktop::EjectMedium(&env, drive[0]);
  if (!outcome.ok) {
    PrintError(ToTerminal(outcome.reason));
    return ExitStatus::NotEjected;
  }
  // A successful eject may still carry a reason; it goes to standard error as a notice, and the
  // status stays Complete.
  if (!outcome.reason.empty()) PrintError(ToTerminal(outcome.reason));
  WriteText(stdout, ToTerminal(drive) + " can be removed now\n");
  return ExitStatus::Complete;
}

}  // namespace cli
