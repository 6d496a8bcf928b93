#include "cli/dry_run.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FileSub/FileSub.h"
#include "cli/interrupt.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "engine/folder_walk.h"
#include "engine/gauge.h"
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
  void MakeFolder(const std::string&) {}
  void FileDiffers(const std::string& sourceFile, const std::string&,
                   const platform::FindData& entry) {
    const auto size = static_cast<std::uint64_t>(entry.Size);
    char column[32];
    std::snprintf(column, sizeof column, "%12" PRIu64 "  ", size);
    WriteText(stdout, column + ToTerminal(sourceFile) + "\n");
    ++files;
    bytes += size;
  }
  void FileMatches(const std::string&, const std::string&,
                   const platform::FindData&) {}

  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
};

// The total against the free bytes of drive (such as "e:").
void PrintTotal(const CountStep& count, const std::string& drive, engine::RunState& state) {
  const std::string name = ToTerminal(drive);
  std::string total = std::to_string(count.files) + " files, " +
                      std::to_string(count.bytes) + " bytes to copy";
  const std::int64_t free = state.FreeSize;
  if (free < 0) {
    total += "; the free space of " + name + " is unknown\n";
  } else if (count.bytes > static_cast<std::uint64_t>(free)) {
    total += "; " + std::to_string(free) + " bytes free on " + name + ": does not fit\n";
  } else {
    total += "; " + std::to_string(free) + " bytes free on " + name + "\n";
  }
  WriteText(stdout, total);
}

// Ends a walk that Ctrl-C may have stopped.
ExitStatus Finish(const engine::RunState& state) {
  if (state.AbortFlag) {
    PrintError("the dry run was stopped: the list above is not complete");
    return ExitStatus::Aborted;
  }
  return ExitStatus::Complete;
}

}  // namespace

ExitStatus RunDryRun() {
  engine::RunState state;
  ListOnlyView view(state);
  CountStep count;
  InstallInterruptHandler();
  engine::FolderWalk(state, view).Walk(count);
  engine::StartGauge(state);
  PrintTotal(count, filesub::BackupDrive.Text(), state);
  return Finish(state);
}

ExitStatus RunRestoreDryRun(const std::string& source, const std::string& target) {
  engine::RunState state;
  ListOnlyView view(state);
  CountStep count;
  InstallInterruptHandler();
  engine::FolderWalk(state, view).WalkFolder(source, target, count);
  engine::StartGaugeOn(state, engine::DriveNumberOf(target));
  PrintTotal(count, target.substr(0, 2), state);
  return Finish(state);
}

}  // namespace cli
