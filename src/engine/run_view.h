// How a backup run talks to whatever shows it: a window, the terminal or a
// test.
//
// Protocol: the run calls these on its own thread, in order, and never
// waits for drawing. AddReportLine is the record of the run: every line it
// hands on to KeepReportLine, in its visible form (report_text.h), must be
// kept, so that what a view shows is what the log gets. The Show* calls
// and RefreshGauge only update what is shown; a view may draw them at its
// own pace as long as it shows the latest values. PumpEvents is called
// after every listed and every handled entry, and WaitTurn every few
// milliseconds while the run waits for its copies; they are where the
// view lets its user act (the abort button sets RunState::AbortFlag) and
// must return quickly. The run's copies are made on other threads, which
// never call the view.
#pragma once

#include <cstdint>
#include <string>

#include "engine/report_text.h"

namespace engine {

class RunView {
 public:
  virtual ~RunView() = default;
  void AddReportLine(const std::string& text) {  // CP932
    KeepReportLine(VisibleReportText(text));
  }
  virtual void ShowSourceFolder(const std::string& path) = 0;
  virtual void ShowDestinationFolder(const std::string& path) = 0;
  virtual void ShowFileName(const std::string& name) = 0;
  virtual void RefreshGauge() = 0;
  virtual void PumpEvents() = 0;
  // A turn while the run waits for its copies (copy_step.h), every few
  // milliseconds: by default as the turn after an entry.
  virtual void WaitTurn() {
    RefreshGauge();
    PumpEvents();
  }
  // A file the walk has handed its step, once the step is done with it:
  // unchanged when its copy on the medium was the same. For views that
  // count what a run has done; the others need not.
  virtual void FileHandled(const std::string& /*name*/, std::int64_t /*size*/,
                           bool /*unchanged*/) {}

 protected:
  // A report line without control bytes.
  virtual void KeepReportLine(const std::string& line) = 0;
};

}  // namespace engine
