/*
 * Runs the backup command without a window. Arguments become options, then the stored medium and
 * its folder list are required. A dry run branches off; otherwise the list must be approved before
 * RunAndLog walks it. RunAndLog builds the context, a terminal run and a view over the shared run
 * state, runs the engine inside the terminal wrapper and writes the log. It then reports missing
 * folders, stores the medium's totals after a complete walk and prints the summary.
 * ExitStatusOfRun maps the engine's outcome to an exit status.
 */
#include "cli/backup_command.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "cli/dry_run.h"
#include "cli/medium_totals.h"
#include "cli/program_context.h"
#include "cli/run_summary.h"
#include "cli/stored_drive.h"
#include "cli/terminal_output.h"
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
#include "platform/drive_path.h"
#include "platform/errors.h"

namespace cli {

namespace {

// Printed both by RunAndLog's early return and by ExitStatusOfRun, so both paths read alike.
constexpr const char* kMediumBusyMessage =
    "another backup is writing to this medium: try again when it has ended";

// A list may name folders of two PCs, so a missing one has no report line;
// it is told here, after the run.
void ReportMissingFolders(const engine::RunContext& context) {
  // Reused across lines; SplitKeyValue clears both for each line, so a line with no pair never
  // repeats the previous folder.
  std::string key;
  std::string folder;
  for (int i = 0, count = context.folderList.Lines.Count(); i < count; ++i) {
    filesub::SplitKeyValue(context.folderList.Lines.Get(i), key, folder);
    // Only lines whose key is exactly "DIR" are checked.
    if (key == "DIR" && !context.env->DirectoryExists(folder))
      PrintError("listed folder not found: " + ToTerminal(folder));
  }
}

// Each option may appear once: a repeat finds its flag already set and is refused like an unknown
// argument, so "-q --quiet" fails on "--quiet".
BackupOptions ParseOptions(const std::vector<std::string>& args) {
  BackupOptions options;
  for (const std::string& arg : args) {
    bool* flag = arg == "--dry-run"                  ? &options.dryRun
                 : arg == "--quiet" || arg == "-q"   ? &options.quiet
                 : arg == "--verbose" || arg == "-v" ? &options.verbose
                 : arg == "--trust"                  ? &options.trust
                                                     : nullptr;
    if (flag == nullptr || *flag) throw UsageError("backup: unexpected argument '" + arg + "'");
    *flag = true;
  }
  if (options.quiet && options.verbose)
    throw UsageError("backup: --quiet and --verbose exclude each other");
  if (options.dryRun && (options.quiet || options.verbose))
    throw UsageError("backup: --dry-run prints its list alone, without --quiet or --verbose");
  if (options.dryRun && options.trust)
    throw UsageError("backup: --dry-run copies nothing, so it trusts nothing: no --trust");
  return options;
}

}  // namespace

BackupResult RunAndLog(const BackupOptions& options) {
  // Taken before the context is built, so the summary's time includes the setup.
  const auto start = std::chrono::steady_clock::now();
  const engine::RunContext context = ProgramContext();
  TerminalRun terminal(RunKind::Copies, context.env, context.backupDrive, options.quiet);
  engine::RunState& state = terminal.State();
  const ViewOptions viewOptions{.verbose = options.verbose,
                                .crossLinesToStderr = !IsTerminal(stdout),
                                .quiet = options.quiet};
  TerminalView view(state, terminal.Status(), viewOptions);
  const std::string& comment = context.folderList.Comment;
  // The time estimate is set only when totals were stored under this comment and the terminal run
  // has a status line to show it.
  if (const auto expected = LoadMediumTotals(comment); expected && terminal.Status())
    terminal.Status()->SetExpected(*expected);
  BackupResult result;
  // When Run returns false, result.outcome keeps its default Complete, so every later step tests
  // ranThrough before trusting the outcome.
  const bool ranThrough =
      terminal.Run([&] { result.outcome = engine::BackupRun(context, state, view).RunBackup(); });
  // A busy medium returns before the log is written, with status MediumBusy and an empty report.
  if (ranThrough && result.outcome == engine::RunOutcome::MediumBusy) {
    // Nothing was written: no report to log.
    PrintError(kMediumBusyMessage);
    result.status = ExitStatus::MediumBusy;
    return result;
  }

  try {
    engine::WriteRunLog(context.env, view.Report(), state);
  } catch (const platform::PlatformError& error) {
    // Lines the view has not printed yet go out before the error report, and the report is still
    // returned, with status Fatal.
    view.PrintNewLines();
    platform::ShowErrorReport(error);
    result.report = view.Report();
    result.status = ExitStatus::Fatal;
    return result;
  }
  view.PrintNewLines();
  result.report = view.Report();
  // A run that did not go through still gets its log and its lines; only then is it marked Fatal,
  // and the folder check, totals and summary are skipped.
  if (!ranThrough) {
    result.status = ExitStatus::Fatal;
    return result;
  }
  ReportMissingFolders(context);

  // Only a whole walk tells what the next one will meet.
  if (result.outcome == engine::RunOutcome::Complete)
    StoreMediumTotals(comment, {.files = view.Tally().filesHandled,
                                .bytes = view.Tally().bytesHandled});
  result.ranThrough = true;
  result.status = ExitStatusOfRun(result.outcome, state);
  if (!options.quiet)
    PrintRunSummary({.tally = view.Tally(),
                     .took = std::chrono::steady_clock::now() - start,
                     .outcome = result.outcome,
                     .flushed = state.Flushed,
                     .crossLinesOnStderr = viewOptions.crossLinesToStderr,
                     .logUtf8 = ToTerminal(platform::drive_path::Join(filesub::ExeFolder(),
                                                                      "Muravelt.log"))});
  return result;
}

// RunAndLog answers MediumBusy before calling this, so the print in that case serves other callers
// only.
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
      // Leading spaces are dropped; when the text is all spaces, npos is clamped to size and the
      // tail is empty rather than an exception: "  disk full" becomes "disk full".
      const std::size_t start = std::min(failure.find_first_not_of(' '), failure.size());
      PrintError("the run stopped: " + failure.substr(start));
      return ExitStatus::WriteFailed;
    }
  }
  // Reached only for a value outside the listed enumerators.
  return ExitStatus::Complete;
}

ExitStatus RunBackupCommand(const std::vector<std::string>& args) {
  // Options are parsed first, so a usage error is thrown before any medium or list is read.
  const BackupOptions options = ParseOptions(args);
  // Both a missing stored medium and a missing folder list give NothingToDo; only the list's
  // absence prints its message here.
  if (!RequireStoredMedium()) return ExitStatus::NothingToDo;
  if (!LoadProgramFolderList()) {
    PrintError(ToTerminal(engine::kNoFolderListMessage));
    return ExitStatus::NothingToDo;
  }
  if (options.dryRun) return RunDryRun();
  // Asked only after the dry-run branch, so a dry run never asks; Refused returns NotTrusted with
  // nothing copied.
  const ListApproval approval = ApproveListToRun(options.trust);
  if (approval == ListApproval::Refused) return ExitStatus::NotTrusted;
  const bool toTrust = approval == ListApproval::ToTrust;
  const BackupResult result = RunAndLog(options);
  // The user ran this list: from now on it may run when its medium arrives.
  // Not after a run the medium cut short: it may be another one by now.
  if (toTrust && result.ranThrough && result.outcome != engine::RunOutcome::WriteFailed)
    TrustRanList();
  return result.status;
}

}  // namespace cli
