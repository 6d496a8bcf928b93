#include "cli/backup_command.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <optional>

#include "cli/dry_run.h"
#include "cli/interrupt.h"
#include "cli/program_context.h"
#include "cli/status_line.h"
#include "cli/stored_drive.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "cli/terminal_view.h"
#include "cli/usage_error.h"
#include "engine/backup_run.h"
#include "engine/folder_list.h"
#include "engine/gauge.h"
#include "engine/run_log.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace cli {

namespace {

ExitStatus RunAndLog() {
  engine::RunState state;
  std::optional<StatusLine> status;
  if (IsTerminal(stderr)) status.emplace(state);
  TerminalView view(state, status ? &*status : nullptr);
  InstallInterruptHandler();
  // A reader of the report that goes away (| head) must not kill the run
  // half-way and lose its log; the lines it misses are in the log.
#ifdef SIGPIPE  // Windows has no such signal: the write just fails
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const engine::RunContext context = ProgramContext();
  engine::StartGauge(context.env, context.backupDrive, state, kGaugeCells);

  engine::RunOutcome outcome = engine::RunOutcome::Complete;
  bool failed = false;
  try {
    outcome = engine::BackupRun(context, state, view).RunBackup();
  } catch (const platform::PlatformError& error) {
    // As the window does: what was reported so far still goes to the log.
    platform::ShowErrorReport(error);
    failed = true;
  }
  status.reset();

  try {
    engine::WriteRunLog(context.env, view.Report(), state);
  } catch (const platform::PlatformError& error) {
    view.PrintNewLines();
    platform::ShowErrorReport(error);
    return ExitStatus::Fatal;
  }
  view.PrintNewLines();
  if (failed) return ExitStatus::Fatal;

  return ExitStatusOfRun(outcome, state);
}

}  // namespace

ExitStatus ExitStatusOfRun(engine::RunOutcome outcome, const engine::RunState& state) {
  switch (outcome) {
    case engine::RunOutcome::Complete:
      return state.SomeNotBackedUp ? ExitStatus::SomeNotBackedUp : ExitStatus::Complete;
    case engine::RunOutcome::Aborted:
      return ExitStatus::Aborted;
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
  return dryRun ? RunDryRun() : RunAndLog();
}

}  // namespace cli
