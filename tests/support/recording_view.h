// A run view for tests: keeps every report line and what was last shown,
// counts the calls, and can press the abort button at a chosen PumpEvents.
// The turns while a run waits for its copies are counted apart (waitTurns),
// so that the other counts follow the walk alone, whatever the copies'
// pace.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/run_state.h"
#include "engine/run_view.h"

namespace testing_support {

class RecordingView : public engine::RunView {
 public:
  // abortAtPump: the PumpEvents call, counted from 1, that sets AbortFlag;
  // 0 never does.
  explicit RecordingView(engine::RunState& state, int abortAtPump = 0)
      : state_(state), abortAtPump_(abortAtPump) {}

  void ShowSourceFolder(const std::string& path) override { sourceFolder = path; }
  void ShowDestinationFolder(const std::string& path) override {
    destinationFolder = path;
  }
  void ShowFileName(const std::string& name) override { fileName = name; }
  void RefreshGauge() override { ++gaugeRefreshes; }
  void PumpEvents() override {
    if (++pumps == abortAtPump_) state_.AbortFlag = true;
    if (onPump) onPump(pumps);
  }
  void WaitTurn() override { ++waitTurns; }

  // Runs at every PumpEvents with its number, for a test that changes the
  // world in the middle of a run.
  std::function<void(int pump)> onPump;

  std::vector<std::string> lines;
  std::string sourceFolder;
  std::string destinationFolder;
  std::string fileName;
  int pumps = 0;
  int gaugeRefreshes = 0;
  int waitTurns = 0;

 protected:
  void KeepReportLine(const std::string& line) override { lines.push_back(line); }

 private:
  engine::RunState& state_;
  int abortAtPump_;
};

}  // namespace testing_support
