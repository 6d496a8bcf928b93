// The backup window: starts the run a moment after it appears, shows its
// progress at screen pace, lets the user abort, and appends the report to
// the run log when it closes. Shown modally.
#pragma once

#include <cstdint>
#include <string>

#include "engine/run_state.h"
#include "platform/string_list.h"
#include "ui/common/form_flows.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

class TForm5 : public FormWindow, public flows::BackupWindowSide {
 public:
  explicit TForm5(HWND owner);

  const engine::RunState& RunState() const { return runState_; }
  const platform::StringList& ReportList() const { return reportList_; }
  bool Running() const { return running_; }
  // The status bar's text (CP932).
  std::string StatusText() const;

  void Timer1Timer();
  void Button1Click();
  void Button2Click();

  // The run's view.
  void ShowSourceFolder(const std::string& path) override;
  void ShowDestinationFolder(const std::string& path) override;
  void ShowFileName(const std::string& name) override;
  void RefreshGauge() override;
  void PumpEvents() override;
  void ShowRunning(bool running) override;
  void ShowStatus(const char* textCp932) override;
  void DrawNow() override { FlushView(); }

 protected:
  void KeepReportLine(const std::string& line) override;
  void FormShow() override;
  bool FormClose() override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Draws the latest fields, gauge and report lines.
  void FlushView();
  void ShowGauge();

  engine::RunState runState_;
  platform::StringList reportList_;

  bool running_ = false;
  bool closeRequested_ = false;

  // What the run reported last, drawn at the next flush.
  std::string sourceFolder_;
  std::string destinationFolder_;
  std::string fileName_;
  bool fieldsDirty_ = false;
  bool gaugeDirty_ = false;
  int shownLines_ = 0;
  // Performance counter readings.
  std::int64_t lastFlush_ = 0;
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
