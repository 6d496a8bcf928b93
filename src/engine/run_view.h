// How a backup run talks to whatever shows it: a window, the terminal or a
// test.
//
// Protocol: the run calls these on its own thread, in order, and never
// waits for drawing. AddReportLine is the record of the run: every call
// must be kept. The Show* calls and RefreshGauge only update what is shown;
// a view may draw them at its own pace as long as it shows the latest
// values. PumpEvents is called after every listed and every handled entry;
// it is where the view lets its user act (the abort button sets
// RunState::AbortFlag) and must return quickly.
#pragma once

#include <string>

namespace engine {

class RunView {
 public:
  virtual ~RunView() = default;
  virtual void AddReportLine(const std::string& text) = 0;     // CP932
  virtual void ShowSourceFolder(const std::string& path) = 0;
  virtual void ShowDestinationFolder(const std::string& path) = 0;
  virtual void ShowFileName(const std::string& name) = 0;
  virtual void RefreshGauge() = 0;
  virtual void PumpEvents() = 0;
};

}  // namespace engine
