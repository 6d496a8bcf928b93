// The backup window: starts the run a moment after it appears, shows its
// progress at screen pace, lets the user abort, and appends the report to
// the run log as the run ends. Shown modally.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/run_state.h"
#include "ui/common/paced_run_view.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

class TForm5 : public FormWindow, public flows::PacedRunView {
 public:
  explicit TForm5(HWND owner);

  const engine::RunState& RunState() const { return runState_; }
  bool Running() const { return running_; }
  // The status bar's text (CP932).
  std::string StatusText() const;

  void Timer1Timer();
  void Button1Click();
  void Button2Click();

  // The run's view.
  void PumpEvents() override;
  void ShowRunning(bool running) override;
  void ShowStatus(const char* textCp932) override;

 protected:
  void FormShow() override;
  bool FormClose() override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void DrawFields(const std::string& source, const std::string& destination,
                  const std::string& file) override;
  void DrawGauge() override;
  void DrawReportLines(int first) override;
  void ShowGauge();
  // Sets a field's text unless it shows it already: every new text costs
  // the field a repaint.
  void ShowText(HWND field, const std::string& textCp932);

  engine::RunState runState_;

  bool running_ = false;
  bool closeRequested_ = false;

  std::map<HWND, std::string> shownTexts_;
  int shownBarWidth_ = -1;

  // Performance counter readings.
  std::int64_t lastFlush_ = 0;
  std::int64_t lastLines_ = 0;
  std::int64_t lastPoll_ = 0;

  HWND Edit1;
  HWND Edit2;
  HWND Edit3;
  HWND Edit4;
  HWND Edit5;
  HWND Shape1;
  HWND Shape2;
  HWND ListBox1;
  HWND Button1;
  HWND Button2;
  HWND StatusBar1;
};

}  // namespace ui::win32
