/*
 * Backup window: FormShow clears the fields, resets the run state, sizes the gauge from the drive
 * and starts Timer1. The timer's first tick runs the whole backup inside flows::RunInWindow, which
 * calls back into this window's PumpEvents, Draw and Show methods. While running_ is set, a close
 * is only recorded, and it takes effect once the run returns. Button2 sets the run's abort flag,
 * and Button1 closes the window. Closing writes the report through FormClose and keeps the window
 * open when that fails. The status bar is placed by hand and follows each resize.
 */
#include "ui/qt/backup_exec.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTimer>

#include "engine/gauge.h"
#include "ui/common/form_layout.h"
#include "ui/common/form_texts.h"
#include "ui/qt/form_button.h"
#include "ui/qt/form_controls.h"
#include "ui/qt/form_font.h"
#include "ui/qt/gauge_shape.h"
#include "ui/qt/guarded.h"
#include "ui/qt/qcp932.h"

namespace ui {

namespace {

namespace lay = layout::form5;

constexpr QSize kClientSize{lay::kClient.width, lay::kClient.height};
constexpr int kStatusBarHeight = lay::kStatusBarHeight;
constexpr qint64 kScreenPaceMs = lay::kScreenPaceMs;
// During a run, the window system's queue is checked at most once per millisecond.
constexpr qint64 kInputPollMs = 1;

// flows::SizeText formats a size as CP932 text, which is converted for the fields.
QString Number(std::int64_t value) { return FromCp932(flows::SizeText(value)); }

}  // namespace

TForm5::TForm5(QWidget* parent)
    : FormDialog(parent, FormBorder::Sizeable, FormPlacement::At({lay::kPlace.x, lay::kPlace.y})) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(Text(texts::kForm5Caption));
  setFont(FormFont(lay::kFontHeight));
  resize(kClientSize);

  Label1 = PlaceLabel(this, QStringLiteral("Label1"), Text(texts::kForm5Label1), At(lay::kLabel1));
  Edit1 = PlaceDisplayField(this, QStringLiteral("Edit1"), At(lay::kEdit1), kYellow);
  Label2 = PlaceLabel(this, QStringLiteral("Label2"), Text(texts::kForm5Label2), At(lay::kLabel2));
  Edit2 = PlaceDisplayField(this, QStringLiteral("Edit2"), At(lay::kEdit2), kYellow);
  Label3 = PlaceLabel(this, QStringLiteral("Label3"), Text(texts::kForm5Label3), At(lay::kLabel3));
  Edit3 = PlaceDisplayField(this, QStringLiteral("Edit3"), At(lay::kEdit3), kYellow);
  Label4 = PlaceLabel(this, QStringLiteral("Label4"), Text(texts::kForm5Label4), At(lay::kLabel4));
  Edit4 = PlaceDisplayField(this, QStringLiteral("Edit4"), At(lay::kEdit4), kLime);
  Label5 = PlaceLabel(this, QStringLiteral("Label5"), Text(texts::kForm5Label5), At(lay::kLabel5));
  Edit5 = PlaceDisplayField(this, QStringLiteral("Edit5"), At(lay::kEdit5), kLime);
  Shape1 = new ShapeWidget(QStringLiteral("Shape1"), FromColorRef(layout::kWhite), this);
  Shape1->setGeometry(At(lay::kShape1));
  Shape2 = new ShapeWidget(QStringLiteral("Shape2"),
                           FromColorRef(static_cast<std::uint32_t>(engine::GaugeColour::Blue)), this);
  Shape2->setGeometry(At(lay::kShape2));
  ListBox1 = PlaceListBox(this, QStringLiteral("ListBox1"), At(lay::kListBox1), lay::kItemHeight);
  Button1 = new FormButton(QStringLiteral("Button1"), Text(texts::kForm5Button1), this);
  Button1->setGeometry(At(lay::kButton1));
  Button2 = new FormButton(QStringLiteral("Button2"), Text(texts::kForm5Button2), this);
  Button2->setGeometry(At(lay::kButton2));
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(true);
  // The status bar sits in no layout, so it is placed at the bottom here and again on every
  // resize.
  StatusBar1->setGeometry(0, kClientSize.height() - kStatusBarHeight, kClientSize.width(),
                          kStatusBarHeight);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(lay::kTimerMs);

  // The run starts from this timer's tick in the event loop rather than inside FormShow, so the
  // window has first been shown.
  connect(Timer1, &QTimer::timeout, this, Guarded(this, &TForm5::Timer1Timer));
  connect(Button1, &FormButton::clicked, this, Guarded(this, &TForm5::Button1Click));
  connect(Button2, &FormButton::clicked, this, Guarded(this, &TForm5::Button2Click));
  setTabOrder(ListBox1, Button1);
  setTabOrder(Button1, Button2);
}

void TForm5::FormShow() {
  // The window is reused for each backup, so every showing starts from empty fields and a fresh
  // run state.
  ClearReported();
  ListBox1->clear();
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
  runState_.ResetForRun();
  closeRequested_ = false;
  const engine::RunContext context = flows::ProgramContext();
  // StartGauge takes the white shape's width as full scale; the blue bar is then sized from
  // runState_.
  engine::StartGauge(context.env, context.backupDrive, runState_, Shape1->width());
  ShowGaugeBar(runState_, Shape2);
  Edit4->setText(Number(runState_.MediaSize));
  Edit5->setText(Number(runState_.FreeSize));
  Timer1->start();
}

void TForm5::Timer1Timer() {
  // Stopping first makes the tick fire once; otherwise the run's own event pumping could let it
  // fire again inside the run.
  Timer1->stop();
  // A window closed before its timer fired runs nothing.
  if (!isVisible()) return;

  // RunScope's destructor runs whether RunInWindow returns or throws. It clears running_, flushes
  // the view and queues any close that was asked for.
  struct RunScope {
    TForm5* form;
    ~RunScope() {
      form->running_ = false;
      form->FlushView();
      // A close asked for during the run takes effect now.
      if (form->closeRequested_)
        QMetaObject::invokeMethod(form, [window = form] { window->close(); },
                                  Qt::QueuedConnection);
    }
  } scope{this};
  running_ = true;
  // Both pacing clocks start when the run starts.
  sinceFlush_.start();
  sincePoll_.start();
  flows::RunInWindow(*this, runState_);
}

void TForm5::ShowRunning(bool running) {
  Button1->setEnabled(!running);
  Button2->setEnabled(running);
}

void TForm5::ShowStatus(const char* textCp932) { StatusBar1->showMessage(FromCp932(textCp932)); }

void TForm5::Button1Click() { close(); }

// The flag is only set here; during a run the click arrives through PumpEvents.
void TForm5::Button2Click() { runState_.AbortFlag = true; }

void TForm5::FormClose() {
  Timer1->stop();
  // Whatever happens below, the marker the log adds shows here too.
  struct ShowReport {
    TForm5* form;
    ~ShowReport() { form->FlushView(); }
  } show{this};
  // Logged as its run ended; only a log that failed then is tried again.
  LogReport(runState_);
}

void TForm5::closeEvent(QCloseEvent* event) {
  // A close during the run is recorded and ignored, so it is not lost and does not cut the run
  // short.
  if (running_) {
    closeRequested_ = true;
    event->ignore();
    return;
  }
  // A close whose log could not be written leaves the window open.
  if (isVisible() && !Guard([this] { FormClose(); })) {
    event->ignore();
    return;
  }
  FormDialog::closeEvent(event);
}

void TForm5::resizeEvent(QResizeEvent* event) {
  FormDialog::resizeEvent(event);
  StatusBar1->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
}

void TForm5::PumpEvents() {
  // The view is redrawn at most once per kScreenPaceMs; entries in between only change the run
  // state.
  if (sinceFlush_.hasExpired(kScreenPaceMs)) {
    FlushView();
    sinceFlush_.start();
  }
  // Events posted inside the program are handled after every entry; the
  // window system's queue, whose check costs more than an entry, at most
  // every millisecond: still at once for a user's click.
  QCoreApplication::sendPostedEvents();
  if (sincePoll_.hasExpired(kInputPollMs)) {
    // processEvents delivers user input, including Button2's abort and close requests, while the
    // run is in progress.
    QCoreApplication::processEvents();
    sincePoll_.start();
  }
}

void TForm5::DrawFields(const std::string& source, const std::string& destination,
                        const std::string& file) {
  Edit1->setText(FromCp932(source));
  Edit2->setText(FromCp932(destination));
  Edit3->setText(FromCp932(file));
}

void TForm5::DrawGauge() {
  // The gauge is scaled against Shape1's current width, so a resized window is taken into account.
  engine::UpdateGauge(runState_, Shape1->width());
  ShowGaugeBar(runState_, Shape2);
  Edit5->setText(Number(runState_.FreeSize));
}

// Only the report lines from first onward are appended, so rows already listed are not added
// twice.
void TForm5::DrawReportLines(int first) {
  const platform::StringList& report = ReportList();
  QStringList lines;
  lines.reserve(report.Count() - first);
  for (int i = first; i < report.Count(); ++i) lines.append(FromCp932(report.Get(i)));
  ListBox1->addItems(lines);
}

}  // namespace ui
