#include "cli/backup_command.h"

#include <algorithm>
#include <string>

#include "cli/dry_run.h"
#include "cli/program_context.h"
#include "cli/stored_drive.h"
#include "cli/terminal_run.h"
#include "cli/terminal_text.h"
#include "cli/terminal_view.h"
#include "cli/trust_commands.h"
#include "cli/usage_error.h"
#include "FileSub/FileSub.h"
#include "engine/backup_run.h"
#include "engine/folder_list.h"
#include "engine/run_log.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace cli {

namespace {

constexpr const char* kMediumBusyMessage =
    "another backup is writing to this medium: try again when it has ended";

// A list may name folders of two PCs, so a missing one has no report line;
// it is told here, after the run.
void ReportMissingFolders(const engine::RunContext& context) {
  std::string key;
  std::string folder;
  for (int i = 0, count = context.folderList.Lines.Count(); i < count; ++i) {
    filesub::SplitKeyValue(context.folderList.Lines.Get(i), key, folder);
    if (key == "DIR" && !context.env->DirectoryExists(folder))
      PrintError("listed folder not found: " + ToTerminal(folder));
  }
}

}  // namespace

BackupResult RunAndLog() {
  const engine::RunContext context = ProgramContext();
  TerminalRun terminal(RunKind::Copies, context.env, context.backupDrive);
  engine::RunState& state = terminal.State();
  TerminalView view(state, terminal.Status());
  BackupResult result;
  const bool ranThrough =
      terminal.Run([&] { result.outcome = engine::BackupRun(context, state, view).RunBackup(); });
  if (ranThrough && result.outcome == engine::RunOutcome::MediumBusy) {
    // Nothing was written: no report to log.
    PrintError(kMediumBusyMessage);
    result.status = ExitStatus::MediumBusy;
    return result;
  }

  try {
    engine::WriteRunLog(context.env, view.Report(), state);
  } catch (const platform::PlatformError& error) {
    view.PrintNewLines();
    platform::ShowErrorReport(error);
    result.report = view.Report();
    result.status = ExitStatus::Fatal;
    return result;
  }
  view.PrintNewLines();
  result.report = view.Report();
  if (!ranThrough) {
    result.status = ExitStatus::Fatal;
    return result;
  }
  ReportMissingFolders(context);
  result.ranThrough = true;
  result.status = ExitStatusOfRun(result.outcome, state);
  return result;
}

ExitStatus ExitStatusOfRun(engine::RunOutcome outcome, const engine::RunState& state) {
  switch (outcome) {
    case engine::RunOutcome::Complete:
      return state.SomeNotBackedUp ? ExitStatus::SomeNotBackedUp : ExitStatus::Complete;
    case engine::RunOutcome::Aborted:
      return ExitStatus::Aborted;
    case engine::RunOutcome::MediumBusy:
      PrintError(kMediumBusyMessage);
      return ExitStatus::MediumBusy;
    case engine::RunOutcome::WriteFailed: {
      const std::string failure = ToTerminal(state.WriteFailure);
      const std::size_t start = std::min(failure.find_first_not_of(' '), failure.size());
      PrintError("the run stopped: " + failure.substr(start));
      return ExitStatus::WriteFailed;
    }
  }
  return ExitStatus::Complete;
}

ExitStatus RunBackupCommand(const std::vector<std::string>& args) {
  bool dryRun = false;
  for (const std::string& arg : args) {
    if (arg != "--dry-run" || dryRun)
      throw UsageError("backup: unexpected argument '" + arg + "'");
    dryRun = true;
  }
  if (!RequireStoredDrive()) return ExitStatus::NothingToDo;
  if (!LoadProgramFolderList()) {
    PrintError(ToTerminal(engine::kNoFolderListMessage));
    return ExitStatus::NothingToDo;
  }
  if (dryRun) return RunDryRun();
  const bool toTrust = WarnWhenNotTrusted();
  const BackupResult result = RunAndLog();
  // The user ran this list: from now on it may run when its medium arrives.
  // Not after a run the medium cut short: it may be another one by now.
  if (toTrust && result.ranThrough && result.outcome != engine::RunOutcome::WriteFailed)
    TrustRanList();
  return result.status;
}

}  // namespace cli
