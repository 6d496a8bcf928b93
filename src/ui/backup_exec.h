// The backup window: starts the run a moment after it appears, shows its
// progress at screen pace, lets the user abort, and appends the report to
// the run log when it closes. Shown modally.
#pragma once

#include <QElapsedTimer>
#include <string>

#include "engine/run_state.h"
#include "platform/string_list.h"
#include "ui/common/form_flows.h"
#include "ui/form_dialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QStatusBar;
class QTimer;

namespace ui {

class FormButton;
class ShapeWidget;

class TForm5 : public FormDialog, public flows::BackupWindowSide {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent = nullptr);

  const engine::RunState& RunState() const { return runState_; }
  const platform::StringList& ReportList() const { return reportList_; }
  bool Running() const { return running_; }

  void Timer1Timer();
  void Button1Click();
  void Button2Click();
  void FormClose();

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
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Draws the latest fields, gauge and report lines.
  void FlushView();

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
  QElapsedTimer sinceFlush_;
  QElapsedTimer sincePoll_;

  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label2;
  QLineEdit* Edit2;
  QLabel* Label3;
  QLineEdit* Edit3;
  QLabel* Label4;
  QLineEdit* Edit4;
  QLabel* Label5;
  QLineEdit* Edit5;
  ShapeWidget* Shape1;
  ShapeWidget* Shape2;
  QListWidget* ListBox1;
  FormButton* Button1;
  FormButton* Button2;
  QStatusBar* StatusBar1;
  QTimer* Timer1;
};

}  // namespace ui
