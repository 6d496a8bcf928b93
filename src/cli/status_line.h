// The progress line on a terminal's standard error: the gauge in the
// window's colours, the files and bytes done, the rate of the copies and
// the file in hand; with the totals of the medium's last run, the time
// left, estimated from the share of its files handled so far. It fits the
// terminal's width as it is at each drawing (status_text.h).
//
// The run reports after every entry; drawing that often would cost more
// than the entry itself, so the line keeps the latest values and draws them
// at most a few times a second.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "cli/medium_totals.h"
#include "cli/run_tally.h"
#include "cli/status_text.h"
#include "engine/run_state.h"

namespace cli {

class StatusLine {
 public:
  explicit StatusLine(engine::RunState& state);
  ~StatusLine();
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  void SetSourceFolder(const std::string& cp932);
  void SetFileName(const std::string& cp932);
  void SetExpected(const MediumTotals& totals) { expected_ = totals; }
  void SetTally(const RunTally& tally) {
    tally_ = tally;
    dirty_ = true;
  }
  // Something shown has changed; the gauge is queried again at the next draw.
  void MarkDirty() { dirty_ = true; }
  // Draws the latest values when something has changed and the last
  // drawing is old enough; puts an erased line back.
  void Tick();
  // Takes the line off the screen; the next Tick shows it again.
  void Erase();

 private:
  void Compose();  // queries the gauge
  void Show();

  engine::RunState& state_;
  std::string source_;
  std::string file_;
  RunTally tally_;
  std::optional<MediumTotals> expected_;
  const std::chrono::steady_clock::time_point start_;
  std::string line_;  // the last one composed, escapes included
  bool dirty_ = true;
  bool visible_ = false;
  std::chrono::steady_clock::time_point lastDraw_{};
};

// Erases the line of the run in progress, if one is shown: any other text
// for the terminal goes through here first.
void EraseActiveStatusLine();

}  // namespace cli
