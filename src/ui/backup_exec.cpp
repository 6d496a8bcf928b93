#include "ui/backup_exec.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTimer>

#include "engine/gauge.h"
#include "engine/run_log.h"
#include "platform/dialogs.h"
#include "platform/env.h"
#include "ui/form_button.h"
#include "ui/form_controls.h"
#include "ui/form_font.h"
#include "ui/gauge_shape.h"
#include "ui/guarded.h"
#include "ui/qcp932.h"

namespace ui {

namespace {

// The window's outer size is 640 x 469 with a 4-pixel sizing border and a
// 19-pixel caption; this is the client area it leaves.
constexpr QSize kClientSize{632, 442};
constexpr int kStatusBarHeight = 26;
// A repaint costs far more than an entry of the run: draw at this pace.
constexpr qint64 kScreenPaceMs = 40;
constexpr qint64 kInputPollMs = 1;

QString Number(std::int64_t value) { return QString::number(value); }

}  // namespace

TForm5::TForm5(QWidget* parent)
    : FormDialog(parent, FormBorder::Sizeable, FormPlacement::At({188, 153})) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QStringLiteral("バックアップ処理"));
  setFont(FormFont(15));
  resize(kClientSize);

  Label1 = PlaceLabel(this, QStringLiteral("Label1"), QStringLiteral("送り元Dir："), {16, 16, 84, 15});
  Edit1 = PlaceDisplayField(this, QStringLiteral("Edit1"), {104, 16, 521, 23}, kYellow);
  Label2 = PlaceLabel(this, QStringLiteral("Label2"), QStringLiteral("送り先Dir："), {16, 48, 84, 15});
  Edit2 = PlaceDisplayField(this, QStringLiteral("Edit2"), {104, 48, 521, 23}, kYellow);
  Label3 = PlaceLabel(this, QStringLiteral("Label3"), QStringLiteral("転送ファイル名："),
                      {16, 84, 120, 15});
  Edit3 = PlaceDisplayField(this, QStringLiteral("Edit3"), {136, 80, 241, 23}, kYellow);
  Label4 = PlaceLabel(this, QStringLiteral("Label4"), QStringLiteral("メディアサイズ："),
                      {392, 84, 120, 15});
  Edit4 = PlaceDisplayField(this, QStringLiteral("Edit4"), {512, 80, 113, 23}, kLime);
  Label5 = PlaceLabel(this, QStringLiteral("Label5"), QStringLiteral("空きサイズ："),
                      {420, 115, 90, 15});
  Edit5 = PlaceDisplayField(this, QStringLiteral("Edit5"), {512, 112, 113, 23}, kLime);
  Shape1 = new ShapeWidget(QStringLiteral("Shape1"), Qt::white, this);
  Shape1->setGeometry(424, 152, 200, 25);
  Shape2 = new ShapeWidget(QStringLiteral("Shape2"),
                           FromColorRef(static_cast<std::uint32_t>(engine::GaugeColour::Blue)), this);
  Shape2->setGeometry(424, 152, 17, 25);
  ListBox1 = PlaceListBox(this, QStringLiteral("ListBox1"), {16, 120, 393, 289}, 15);
  Button1 = new FormButton(QStringLiteral("Button1"), QStringLiteral("Close"), this);
  Button1->setGeometry(536, 368, 81, 41);
  Button2 = new FormButton(QStringLiteral("Button2"), QStringLiteral("中断"), this);
  Button2->setGeometry(432, 368, 81, 41);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(true);
  StatusBar1->setGeometry(0, kClientSize.height() - kStatusBarHeight, kClientSize.width(),
                          kStatusBarHeight);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);

  connect(Timer1, &QTimer::timeout, this, Guarded(this, &TForm5::Timer1Timer));
  connect(Button1, &FormButton::clicked, this, Guarded(this, &TForm5::Button1Click));
  // At the press, not at the release as a click: a hand holds the button
  // down for about a tenth of a second, long enough for a thousand small
  // copies.
  connect(Button2, &FormButton::pressed, this, Guarded(this, &TForm5::Button2Click));
  setTabOrder(ListBox1, Button1);
  setTabOrder(Button1, Button2);
}

void TForm5::FormShow() {
  reportList_.Clear();
  ListBox1->clear();
  shownLines_ = 0;
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
  sourceFolder_.clear();
  destinationFolder_.clear();
  fileName_.clear();
  fieldsDirty_ = gaugeDirty_ = false;
  runState_.ResetForRun();
  closeRequested_ = false;
  engine::StartGauge(runState_, Shape1->width());
  ShowGaugeBar(runState_, Shape2);
  Edit4->setText(Number(runState_.MediaSize));
  Edit5->setText(Number(runState_.FreeSize));
  Timer1->start();
}

void TForm5::Timer1Timer() {
  Timer1->stop();
  // A window closed before its timer fired runs nothing.
  if (!isVisible()) return;
  Button1->setEnabled(false);
  Button2->setEnabled(true);
  StatusBar1->showMessage(QStringLiteral("コピー中"));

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
  sinceFlush_.start();
  sincePoll_.start();
  engine::BackupRun run(runState_, *this);
  const engine::RunOutcome outcome = run.RunBackup();

  platform::Env::Default()->Beep();
  StatusBar1->showMessage(QStringLiteral("コピー終了"));
  Button1->setEnabled(true);
  Button2->setEnabled(false);
  if (outcome == engine::RunOutcome::WriteFailed) {
    FlushView();
    TellWriteFailure();
  }
}

void TForm5::TellWriteFailure() {
  const QString text =
      QStringLiteral("メディアへの書き込みが途中で失敗したため、バックアップを中止しました。"
                     "メディアの空き容量を確認してください。\n") +
      FromCp932(runState_.WriteFailure);
  platform::MessageDlg(ToCp932(text), platform::DialogKind::Error, platform::DialogButtons::Ok);
}

void TForm5::Button1Click() { close(); }

void TForm5::Button2Click() { runState_.AbortFlag = true; }

void TForm5::FormClose() {
  Timer1->stop();
  // Whatever happens below, the marker the log adds shows here too.
  struct ShowReport {
    TForm5* form;
    ~ShowReport() { form->FlushView(); }
  } show{this};
  engine::WriteRunLog(reportList_, runState_);
}

void TForm5::closeEvent(QCloseEvent* event) {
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

void TForm5::KeepReportLine(const std::string& line) { reportList_.Add(line); }

void TForm5::ShowSourceFolder(const std::string& path) {
  sourceFolder_ = path;
  fieldsDirty_ = true;
}

void TForm5::ShowDestinationFolder(const std::string& path) {
  destinationFolder_ = path;
  fieldsDirty_ = true;
}

void TForm5::ShowFileName(const std::string& name) {
  fileName_ = name;
  fieldsDirty_ = true;
}

void TForm5::RefreshGauge() { gaugeDirty_ = true; }

void TForm5::PumpEvents() {
  if (sinceFlush_.hasExpired(kScreenPaceMs)) {
    FlushView();
    sinceFlush_.start();
  }
  // Events posted inside the program are handled after every entry; the
  // window system's queue, whose check costs more than an entry, at most
  // every millisecond: still at once for a user's click.
  QCoreApplication::sendPostedEvents();
  if (sincePoll_.hasExpired(kInputPollMs)) {
    QCoreApplication::processEvents();
    sincePoll_.start();
  }
}

void TForm5::FlushView() {
  if (fieldsDirty_) {
    Edit1->setText(FromCp932(sourceFolder_));
    Edit2->setText(FromCp932(destinationFolder_));
    Edit3->setText(FromCp932(fileName_));
    fieldsDirty_ = false;
  }
  if (gaugeDirty_) {
    engine::UpdateGauge(runState_, Shape1->width());
    ShowGaugeBar(runState_, Shape2);
    Edit5->setText(Number(runState_.FreeSize));
    gaugeDirty_ = false;
  }
  if (shownLines_ < reportList_.Count()) {
    QStringList lines;
    lines.reserve(reportList_.Count() - shownLines_);
    for (int i = shownLines_; i < reportList_.Count(); ++i)
      lines.append(FromCp932(reportList_.Get(i)));
    ListBox1->addItems(lines);
    shownLines_ = reportList_.Count();
  }
}

}  // namespace ui
