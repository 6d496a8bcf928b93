// The backup window: starts the run a moment after it appears, shows its
// progress at screen pace, lets the user abort, and appends the report to
// the run log as the run ends. Shown modally.
#pragma once

#include <QElapsedTimer>
#include <string>

#include "engine/run_state.h"
#include "ui/common/paced_run_view.h"
#include "ui/qt/form_dialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QStatusBar;
class QTimer;

namespace ui {

class FormButton;
class ShapeWidget;

class TForm5 : public FormDialog, public flows::PacedRunView {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent = nullptr);

  const engine::RunState& RunState() const { return runState_; }
  bool Running() const { return running_; }

  void Timer1Timer();
  void Button1Click();
  void Button2Click();
  void FormClose();

  // The run's view.
  void PumpEvents() override;
  void ShowRunning(bool running) override;
  void ShowStatus(const char* textCp932) override;

 protected:
  void FormShow() override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void DrawFields(const std::string& source, const std::string& destination,
                  const std::string& file) override;
  void DrawGauge() override;
  void DrawReportLines(int first) override;

  engine::RunState runState_;

  bool running_ = false;
  bool closeRequested_ = false;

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
