/*
 * Carries out the backup and restore dry runs. The engine's FolderWalk goes over the folders as a
 * run would, with a view that shows nothing and a step that only prints and counts each file that
 * differs. TerminalRun supplies the run state; if its Run returns false, the dry run ends as Fatal
 * with no total. Otherwise PrintTotal sets the count against the state's FreeSize, and Finish
 * turns an abort, a write failure or the fit into the exit status. PumpEvents is the only place
 * where Ctrl-C reaches the walk, through AbortFlag.
 */
#include "cli/dry_run.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/byte_text.h"
#include "cli/interrupt.h"
#include "cli/program_context.h"
#include "cli/terminal_output.h"
#include "cli/terminal_run.h"
#include "cli/terminal_text.h"
#include "engine/folder_walk.h"
#include "engine/run_state.h"
#include "platform/env.h"

namespace cli {

namespace {

// Only the list is shown; Ctrl-C stops the walk as it stops a run.
class ListOnlyView : public engine::RunView {
 public:
  explicit ListOnlyView(engine::RunState& state) : state_(state) {}

  void ShowSourceFolder(const std::string&) override {}
  void ShowDestinationFolder(const std::string&) override {}
  void ShowFileName(const std::string&) override {}
  void RefreshGauge() override {}
  // The walk calls this between its steps; a pending interrupt sets AbortFlag in the shared state,
  // and the walk stops as it does for the abort button.
  void PumpEvents() override {
    if (InterruptRequested()) state_.AbortFlag = true;
  }

 protected:
  void KeepReportLine(const std::string&) override {}

 private:
  engine::RunState& state_;
};

// Where the run copies, the dry run lists and counts; it creates nothing.
struct CountStep {
  void OnMissingFolder(const std::string&) {}
  void OnFileDiffers(const engine::WalkedFile& file, engine::ReportWriter&) {
    const auto size = static_cast<std::uint64_t>(file.entry.Size);
    // Right-aligned up to 999,999,999,999 bytes.
    const std::string grouped = GroupedNumber(size);
    // Pads to 15 columns: "999,999,999,999" is 12 digits and 3 commas. A longer number gets no
    // padding and pushes its path to the right.
    WriteText(stdout, std::string(grouped.size() < 15 ? 15 - grouped.size() : 0, ' ') + grouped +
                          "  " + ToTerminal(file.source) + "\n");
    ++files;
    // Sizes are summed in 64 bits, the same unsigned type that PrintTotal compares with the free
    // bytes.
    bytes += size;
  }
  void OnFileMatches(const engine::WalkedFile&, engine::ReportWriter&) {}

  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
};

// The total against the free bytes of drive (such as "e:"); false when it
// does not fit.
bool PrintTotal(const CountStep& count, const std::string& drive, engine::RunState& state) {
  const std::string name = ToTerminal(drive);
  std::string total = Counted(count.files, "file", "files") + ", " +
                      Counted(count.bytes, "byte", "bytes") + " to copy";
  const std::int64_t free = state.FreeSize;
  // A negative FreeSize means the free space is unknown, and then the files count as fitting.
  // Example: 3 bytes to copy with 2 free gives fits false, and 2 with 2 free gives true.
  const bool fits = free < 0 || count.bytes <= static_cast<std::uint64_t>(free);
  if (free < 0) {
    total += "; the free space of " + name + " is unknown\n";
  } else {
    total += "; " + Counted(static_cast<std::uint64_t>(free), "byte", "bytes") + " free on " + name +
             (fits ? "\n" : " (does not fit)\n");
  }
  WriteText(stdout, total);
  // The shortfall also goes to standard error, besides the marked total on standard output.
  if (!fits) PrintError("the files do not fit on " + name);
  return fits;
}

// Ends a walk that Ctrl-C may have stopped.
ExitStatus Finish(const engine::RunState& state, bool fits) {
  if (state.AbortFlag) {
    PrintError("the dry run was stopped: the list above is not complete");
    return ExitStatus::Aborted;
  }
  if (state.WriteFailed) {
    const std::string failure = ToTerminal(state.WriteFailure);
    // Leading spaces of the failure text are cut. For an all-space text find_first_not_of gives
    // npos, and min with size turns that into an empty substr instead of an out_of_range throw.
    PrintError("the dry run was stopped: " +
               failure.substr(std::min(failure.find_first_not_of(' '), failure.size())) +
               ": the list above is not complete");
    return ExitStatus::WriteFailed;
  }
  // An abort is checked before a write failure, and both before the fit, since after either one
  // the total covers only part of the list.
  return fits ? ExitStatus::Complete : ExitStatus::DoesNotFit;
}

}  // namespace

ExitStatus RunDryRun() {
  const engine::RunContext context = ProgramContext();
  TerminalRun terminal(RunKind::Lists, context.env, context.backupDrive);
  engine::RunState& state = terminal.State();
  ListOnlyView view(state);
  CountStep count;
  // The walk runs inside terminal.Run; if Run returns false, the exit is Fatal and no total is
  // printed.
  if (!terminal.Run([&] { engine::FolderWalk(context, state, view).WalkList(count); }))
    return ExitStatus::Fatal;
  const bool fits = PrintTotal(count, context.backupDrive, state);
  return Finish(state, fits);
}

ExitStatus RunRestoreDryRun(const std::string& source, const std::string& target) {
  const engine::RunContext context = ProgramContext();
  TerminalRun terminal(RunKind::Lists, context.env, target);
  engine::RunState& state = terminal.State();
  ListOnlyView view(state);
  CountStep count;
  if (!terminal.Run([&] {
        engine::FolderWalk(context, state, view).WalkFolderInto(source, target, count);
      }))
    return ExitStatus::Fatal;
  // The first two characters of the target are its drive, for example "C:" for C:\Restored, which
  // is the drive whose free space the total is set against.
  const bool fits = PrintTotal(count, target.substr(0, 2), state);
  return Finish(state, fits);
}

}  // namespace cli
