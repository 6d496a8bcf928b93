// The run's view on a terminal: every report line on standard output as it
// is added, the progress on the status line when there is one, and Ctrl-C
// as the abort button. It counts what the run has done (RunTally).
#pragma once

#include <string>

#include "cli/run_tally.h"
#include "cli/status_line.h"
#include "engine/run_state.h"
#include "engine/run_view.h"
#include "platform/string_list.h"

namespace cli {

struct ViewOptions {
  // Each file left as it is also gets a line on standard output (never in
  // the report).
  bool verbose = false;
  // The lines of entries not backed up also go to standard error, for
  // a standard output that no one may be looking at.
  bool crossLinesToStderr = false;
  // Standard output gets only the lines of entries not backed up, the
  // notes and the abort marker; the report keeps every line.
  bool quiet = false;
};

class TerminalView : public engine::RunView {
 public:
  // status may be null: no terminal to show progress on.
  TerminalView(engine::RunState& state, StatusLine* status, ViewOptions options = {});

  platform::StringList& Report() { return report_; }
  const RunTally& Tally() const { return tally_; }
  // Prints the lines added to the report since the last one printed, such
  // as the abort marker that the log adds.
  void PrintNewLines();

  void ShowSourceFolder(const std::string& path) override;
  // The terminal has no room for it; the source folder says where the run is.
  void ShowDestinationFolder(const std::string&) override {}
  void ShowFileName(const std::string& name) override;
  void RefreshGauge() override;
  void PumpEvents() override;
  void FileHandled(const std::string& name, std::int64_t size, bool unchanged) override;

 protected:
  void KeepReportLine(const std::string& line) override;

 private:
  // A report line, counted as printed (when quiet, printed only if it
  // tells of a fault).
  void Print(const std::string& cp932);
  void WriteLine(const std::string& cp932);
  void PrintOnStandardError(const std::string& cp932);

  engine::RunState& state_;
  StatusLine* status_;
  const ViewOptions options_;
  bool stdoutIsTerminal_;
  platform::StringList report_;
  int printed_ = 0;
  RunTally tally_;
  std::uint64_t copiedLines_ = 0;  // report lines of files copied
  std::uint64_t copiedLinesCounted_ = 0;
};

}  // namespace cli
