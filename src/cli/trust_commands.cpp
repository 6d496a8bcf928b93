/*
 * Carries out the trust and untrust commands, and the approval step that gates a backup of the
 * backup drive's list. Each command refuses arguments and needs a stored medium. It then records
 * or removes trust through engine calls keyed by the drive text; trust also needs the loaded
 * FolderList. ApproveListToRun comes before a run and TrustRanList after a run approved as
 * ToTrust, so the trust recorded is for the list that ran. Both of those report a failed record
 * and carry on.
 */
#include "cli/trust_commands.h"

#include <cstdio>

#include "FileSub/FileSub.h"
#include "cli/program_context.h"
#include "cli/stored_drive.h"
#include "cli/terminal_output.h"
#include "cli/terminal_question.h"
#include "cli/terminal_text.h"
#include "cli/usage_error.h"
#include "engine/folder_list.h"
#include "engine/trusted_lists.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace cli {

namespace {

// Throws on the first extra argument, so the usage error names it; an empty list passes.
void RefuseArguments(const char* command, const std::vector<std::string>& args) {
  if (!args.empty())
    throw UsageError(std::string(command) + ": unexpected argument '" + args[0] + "'");
}

// The drive's text converted for the terminal, as every message here shows it.
std::string MediumOfDrive() { return ToTerminal(filesub::BackupDrive.Text()); }

}  // namespace

ExitStatus RunTrustCommand(const std::vector<std::string>& args) {
  RefuseArguments("trust", args);
  // A false result ends the command as NothingToDo before any trust record is touched.
  if (!RequireStoredMedium()) return ExitStatus::NothingToDo;
  // Trust is tied to the list's content, so FolderList must be loaded before TrustList reads it.
  if (!LoadProgramFolderList()) {
    PrintError(ToTerminal(engine::kNoFolderListMessage));
    return ExitStatus::NothingToDo;
  }
  // A PlatformError here is not caught, unlike in TrustRanList, and leaves the command.
  engine::TrustList(platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList);
  WriteText(stdout, "trusted: the list of " + MediumOfDrive() +
                        " backs up when its medium is inserted (muravelt-cli watch)\n");
  return ExitStatus::Complete;
}

ExitStatus RunUntrustCommand(const std::vector<std::string>& args) {
  RefuseArguments("untrust", args);
  if (!RequireStoredMedium()) return ExitStatus::NothingToDo;
  // Untrust is keyed by the drive alone and needs no list; false means no trust was recorded,
  // which still completes.
  const bool wasTrusted =
      engine::UntrustMedium(platform::Env::Default(), filesub::BackupDrive.Text());
  WriteText(stdout, wasTrusted ? "untrusted: the medium of " + MediumOfDrive() +
                                     " backs up only when asked\n"
                               : "the medium of " + MediumOfDrive() + " was not trusted\n");
  return ExitStatus::Complete;
}

// The untrusted form names the command that would allow backup on insertion.
std::string TrustLine(bool trusted) {
  return trusted ? "信頼：あり (挿入でバックアップします)"
                 : "信頼：なし (muravelt-cli trust で挿入時のバックアップを許します)";
}

// A record that fails to read is reported and treated as not trusted, so the flow goes on to the
// user's word.
ListApproval ApproveListToRun(bool trustGiven) {
  platform::Env* env = platform::Env::Default();
  try {
    if (engine::IsListTrusted(env, filesub::BackupDrive.Text(), engine::FolderList))
      return ListApproval::Trusted;
  } catch (const platform::PlatformError& error) {
    platform::ShowErrorReport(error);
  }
  // --trust skips both the listing and the question.
  if (trustGiven) return ListApproval::ToTrust;
  std::string folders;
  std::string key, folder;
  // Only DIR lines are shown, each indented, and a folder missing here is marked: a folder X
  // absent from this PC shows as "  X  (not on this PC)".
  for (const std::string& line : engine::FolderList.Lines.Lines()) {
    filesub::SplitKeyValue(line, key, folder);
    // Only these lines copy anything, as the trust record counts them.
    if (key != "DIR") continue;
    folders += "  " + ToTerminal(folder);
    if (!env->DirectoryExists(folder)) folders += "  (not on this PC)";
    folders += '\n';
  }
  // A list with no DIR lines still prints one line, so the listing is never empty.
  if (folders.empty()) folders = "  (no folder)\n";
  // With nobody to ask, the message says the list was not run, and only refusal can follow.
  const bool asking = SomeoneToAsk();
  PrintError("the list of " + MediumOfDrive() + " is not trusted on this PC" +
             (asking ? "; it backs up these folders:" : ", so it was not run; it would back up:"));
  WriteText(stderr, folders);
  if (asking &&
      AskYesNo("Back them up onto the medium, and trust the list from now on?"))
    return ListApproval::ToTrust;
  // Reached on a no answer or with nobody to ask; the "nothing was copied" prefix appears only
  // after a refused question.
  PrintError(std::string(asking ? "nothing was copied; " : "") +
             "if these are the folders you want on this medium, trust the list with "
             "muravelt-cli trust, or run it once with muravelt-cli backup --trust, "
             "which trusts it too");
  return ListApproval::Refused;
}

// Called after an approved run; a failure to record trust is reported and leaves the run's result
// unchanged.
void TrustRanList() {
  try {
    engine::TrustList(platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList);
    PrintError("the list of " + MediumOfDrive() +
               " is trusted now: muravelt-cli watch backs it up when the medium is inserted "
               "(muravelt-cli untrust undoes this)");
  } catch (const platform::PlatformError& error) {
    // The run's own outcome stands.
    platform::ShowErrorReport(error);
  }
}

}  // namespace cli
