// The run's view on a terminal: every report line on standard output as it
// is added, the progress on the status line when there is one, and Ctrl-C
// as the abort button.
#pragma once

#include <string>

#include "cli/status_line.h"
#include "engine/run_state.h"
#include "engine/run_view.h"
#include "platform/string_list.h"

namespace cli {

class TerminalView : public engine::RunView {
 public:
  // status may be null: no terminal to show progress on.
  TerminalView(engine::RunState& state, StatusLine* status);

  platform::StringList& Report() { return report_; }
  // Prints the lines added to the report since the last one printed, such
  // as the abort marker that the log adds.
  void PrintNewLines();

  void ShowSourceFolder(const std::string& path) override;
  // The terminal has no room for it; the source folder says where the run is.
  void ShowDestinationFolder(const std::string&) override {}
  void ShowFileName(const std::string& name) override;
  void RefreshGauge() override;
  void PumpEvents() override;

 protected:
  void KeepReportLine(const std::string& line) override;

 private:
  void Print(const std::string& cp932);

  engine::RunState& state_;
  StatusLine* status_;
  bool stdoutIsTerminal_;
  platform::StringList report_;
  int printed_ = 0;
};

}  // namespace cli
