#include "cli/trust_commands.h"

#include <cstdio>

#include "FileSub/FileSub.h"
#include "cli/program_context.h"
#include "cli/stored_drive.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "cli/usage_error.h"
#include "engine/folder_list.h"
#include "engine/trusted_lists.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace cli {

namespace {

void RefuseArguments(const char* command, const std::vector<std::string>& args) {
  if (!args.empty())
    throw UsageError(std::string(command) + ": unexpected argument '" + args[0] + "'");
}

std::string MediumOfDrive() { return ToTerminal(filesub::BackupDrive.Text()); }

}  // namespace

ExitStatus RunTrustCommand(const std::vector<std::string>& args) {
  RefuseArguments("trust", args);
  if (!RequireStoredDrive()) return ExitStatus::NothingToDo;
  if (!LoadProgramFolderList()) {
    PrintError(ToTerminal(engine::kNoFolderListMessage));
    return ExitStatus::NothingToDo;
  }
  engine::TrustList(platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList);
  WriteText(stdout, "trusted: the list of " + MediumOfDrive() +
                        " backs up when its medium is inserted (muravelt-cli watch)\n");
  return ExitStatus::Complete;
}

ExitStatus RunUntrustCommand(const std::vector<std::string>& args) {
  RefuseArguments("untrust", args);
  if (!RequireStoredDrive()) return ExitStatus::NothingToDo;
  const bool wasTrusted =
      engine::UntrustMedium(platform::Env::Default(), filesub::BackupDrive.Text());
  WriteText(stdout, wasTrusted ? "untrusted: the medium of " + MediumOfDrive() +
                                     " backs up only when asked\n"
                               : "the medium of " + MediumOfDrive() + " was not trusted\n");
  return ExitStatus::Complete;
}

std::string TrustLine(bool trusted) {
  return trusted ? "信頼：あり (挿入でバックアップします)"
                 : "信頼：なし (muravelt-cli trust で挿入時のバックアップを許します)";
}

bool WarnWhenNotTrusted() {
  try {
    if (engine::IsListTrusted(platform::Env::Default(), filesub::BackupDrive.Text(),
                              engine::FolderList))
      return false;
  } catch (const platform::PlatformError& error) {
    // The user's own command runs all the same; the record is left alone.
    platform::ShowErrorReport(error);
    return false;
  }
  PrintError("the list of " + MediumOfDrive() +
             " is not trusted yet; since you run it, it will be after this backup, and "
             "muravelt-cli watch will back it up when the medium is inserted "
             "(muravelt-cli untrust undoes this)");
  return true;
}

void TrustRanList() {
  try {
    engine::TrustList(platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList);
  } catch (const platform::PlatformError& error) {
    // The run's own outcome stands.
    platform::ShowErrorReport(error);
  }
}

}  // namespace cli
