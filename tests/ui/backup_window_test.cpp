// A backup through the backup window: progress, abort, the close box
// during a run, the log as the run ends, and platform errors during and
// after it.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSizeGrip>
#include <QStatusBar>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "FileSub/FileSub.h"
#include "engine/run_log.h"
#include "engine/trusted_lists.h"
#include "platform/cp932.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "temp_drives.h"
#include "ui/qt/backup_exec.h"
#include "ui/qt/forms.h"
#include "ui/qt/muravelt_1.h"
#include "ui_test_support.h"
#include "window_fixture.h"

using testing_support::ReadHostFile;
using testing_support::WriteHostFile;
using ui_test::AnswerMessage;
using ui_test::Control;
using ui_test::Eventually;
using ui_test::Press;
using ui_test::Shown;

namespace {

constexpr int kSourceFiles = 6;

// A copy onto the medium, as opposed to the program's own files.
bool IsMediumCopy(const std::string& path) {
  return (path[0] == 'e' || path[0] == 'E') && path.find("\\src") != std::string::npos;
}

QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

std::string LogText(const platform::StringList& report) { return report.Text(); }

// Another run's block, as muravelt-cli appends it while the window is open.
std::string AppendAnotherRun(platform::Env* env) {
  platform::StringList other;
  other.Add("");
  other.Add("another run");
  engine::RunStatus status;
  engine::WriteRunLog(env, other, status);
  return other.Text();
}

// What the window showed at one moment.
struct Look {
  bool closeEnabled = false;
  bool abortEnabled = false;
  QString status;
  bool visible = false;
};

}  // namespace

class BackupWindowTest : public ui_test::WindowFixture {
  Q_OBJECT

 private slots:
  void init() {
    SetUpDrives();
    for (int i = 0; i < kSourceFiles; ++i)
      WriteHostFile(drives_->Host('c', "src/" + std::string(i < 3 ? "" : "sub/") + "f" +
                                           std::to_string(i) + ".txt"),
                    std::string(100 + i, 'x'));
    WriteHostFile(medium_ + "/Muravelt.txt", "CMT=photos\r\nDIR=C:\\src\r\n");
    engine::TrustSavedList(env_.get(), "e:");
    WriteChosenDrive('e');
    OpenForms();
    forms_->Form1->show();
    form5_ = forms_->Form5;
  }
  void cleanup() { TearDown(); }

  void completeRunShowsItsProgressAndIsLoggedAsItEnds() {
    Look during;
    env_->beforeCreate = [&](const std::string& path) {
      if (IsMediumCopy(path)) during = LookNow();
      return true;
    };
    Look after;
    QStringList fields;
    std::string logBeforeClose;
    CloseWhenFinished([&] {
      after = LookNow();
      logBeforeClose = LogNow();
      for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"})
        fields << Control<QLineEdit>(form5_, name)->text();
    });

    StartBackup();

    QCOMPARE(during.closeEnabled, false);
    QCOMPARE(during.abortEnabled, true);
    QCOMPARE(during.status, QStringLiteral("コピー中"));
    QCOMPARE(after.closeEnabled, true);
    QCOMPARE(after.abortEnabled, false);
    QCOMPARE(after.status, QStringLiteral("コピー終了"));
    // The latest values reach the fields, whatever the pace of drawing.
    QCOMPARE(fields.mid(0, 3), (QStringList{"C:\\src\\sub", "e:\\src\\sub", "f5.txt"}));
    QCOMPARE(fields[3], QString::number(form5_->RunState().MediaSize));
    QCOMPARE(env_->beeps, 1);
    const platform::StringList& report = form5_->ReportList();
    QCOMPARE(report.Count(), 3 + 1 + kSourceFiles + 1);  // empty, header, comment; DIR; files; sub
    QCOMPARE(Rows(Control<QListWidget>(form5_, "ListBox1")).size(), report.Count());
    QCOMPARE(logBeforeClose, LogText(report));
    QCOMPARE(ReadHostFile(LogPath()), LogText(report));  // the close adds nothing
    QVERIFY(std::filesystem::exists(medium_ + "/src/sub/f5.txt"));
  }

  // Each block as its run ends, whatever else reaches the log while the
  // window stays open.
  void runsAreLoggedInTheOrderTheyEnded() {
    std::string another;
    CloseWhenFinished([&] { another = AppendAnotherRun(env_.get()); });
    StartBackup();
    const std::string first = LogText(form5_->ReportList());
    std::filesystem::remove_all(medium_ + "/src");
    std::string logBeforeClose;
    CloseWhenFinished([&] { logBeforeClose = LogNow(); });
    StartBackup();
    const std::string second = LogText(form5_->ReportList());

    QVERIFY(second.find("f5.txt") != std::string::npos);
    QCOMPARE(logBeforeClose, first + another + second);
    QCOMPARE(ReadHostFile(LogPath()), first + another + second);
  }

  void abortStopsTheRunAndMarksTheLog() {
    auto* abort = Control<QPushButton>(form5_, "Button2");
    env_->beforeCreate = [&](const std::string& path) {
      if (IsMediumCopy(path) && !form5_->RunState().AbortFlag)
        QMetaObject::invokeMethod(abort, [abort] { Press(abort); }, Qt::QueuedConnection);
      return true;
    };
    Look after;
    std::string logBeforeClose;
    CloseWhenFinished([&] {
      after = LookNow();
      logBeforeClose = LogNow();
    });

    StartBackup();

    QCOMPARE(after.status, QStringLiteral("コピー終了"));
    QCOMPARE(after.closeEnabled, true);
    QCOMPARE(env_->beeps, 1);
    QVERIFY(logBeforeClose.ends_with(engine::AbortMarker() + "\r\n"));
    const QStringList rows = Rows(Control<QListWidget>(form5_, "ListBox1"));
    QCOMPARE(rows.last(), QStringLiteral("◇◇◇  中断  ◇◇◇"));
    // The walk may have handed on more copies before the click was seen:
    // the medium holds just those the report shows.
    for (int i = 0; i < kSourceFiles; ++i) {
      const QString name = QStringLiteral("f%1.txt").arg(i);
      const bool reported = std::any_of(rows.begin(), rows.end(), [&](const QString& row) {
        return row.trimmed().startsWith(name + QStringLiteral(" ★"));
      });
      QCOMPARE(std::filesystem::exists(medium_ + "/src/" + (i < 3 ? "" : "sub/") + "f" +
                                       std::to_string(i) + ".txt"),
               reported);
    }
    QCOMPARE(ReadHostFile(LogPath()), LogText(form5_->ReportList()));
    QVERIFY(ReadHostFile(LogPath()).ends_with(engine::AbortMarker() + "\r\n"));
  }

  // The run goes on to its end, then the window closes by itself.
  void closeBoxDuringTheRunClosesWhenTheRunHasEnded() {
    bool pressed = false;
    bool stayedOpen = true;
    env_->beforeCreate = [&](const std::string& path) {
      if (!IsMediumCopy(path)) return true;
      if (pressed) stayedOpen = stayedOpen && form5_->isVisible();
      if (!pressed)
        QMetaObject::invokeMethod(form5_, [this] { ui_test::PressCloseBox(form5_); },
                                  Qt::QueuedConnection);
      pressed = true;
      return true;
    };

    StartBackup();

    QVERIFY(stayedOpen);
    QVERIFY(!form5_->isVisible());
    QVERIFY(std::filesystem::exists(medium_ + "/src/sub/f5.txt"));
    QCOMPARE(ReadHostFile(LogPath()), LogText(form5_->ReportList()));
    QVERIFY(!form5_->RunState().AbortFlag);
  }

  // The buttons and the status bar keep what the last run left until the
  // timer fires; a window closed before that runs nothing.
  void windowClosedBeforeItsTimerRunsNothing() {
    CloseWhenFinished([] {});
    StartBackup();
    const std::string firstLog = ReadHostFile(LogPath());
    std::filesystem::remove_all(medium_ + "/src");

    Look before;
    Eventually([&] {
      if (!form5_->isVisible()) return false;
      before = LookNow();
      Press(Control<QPushButton>(form5_, "Button1"));
      return true;
    });
    StartBackup();
    QTest::qWait(300);  // well past the 100 ms timer

    QCOMPARE(before.closeEnabled, true);
    QCOMPARE(before.abortEnabled, false);
    QCOMPARE(before.status, QStringLiteral("コピー終了"));
    QVERIFY(!std::filesystem::exists(medium_ + "/src"));
    QCOMPARE(form5_->ReportList().Count(), 0);
    QCOMPARE(ReadHostFile(LogPath()), firstLog);
    QCOMPARE(ReadHostFile(drives_->ExeHostFolder() + "/Muravelt.pad"), std::string());
  }

  // The run ends there; "Close" stays disabled, "中断" enabled, no beep;
  // the close box still closes it and logs what was reported.
  void platformErrorDuringTheRun() {
    int copies = 0;
    env_->beforeCreate = [&](const std::string& path) {
      if (IsMediumCopy(path) && ++copies == 2) throw platform::EInOutError(platform::kErrAccessDenied);
      return true;
    };
    Shown report;
    AnswerMessage(QStringLiteral("OK"), &report);
    Look after;
    Eventually([&] {
      if (report.title.isEmpty() || form5_->Running()) return false;
      after = LookNow();
      ui_test::PressCloseBox(form5_);
      return true;
    });

    StartBackup();

    QCOMPARE(report.title, QStringLiteral("Muravelt"));
    QCOMPARE(after.closeEnabled, false);
    QCOMPARE(after.abortEnabled, true);
    QCOMPARE(after.status, QStringLiteral("コピー中"));
    QCOMPARE(env_->beeps, 0);
    QVERIFY(!form5_->isVisible());
    QCOMPARE(ReadHostFile(LogPath()), LogText(form5_->ReportList()));
    QVERIFY(form5_->ReportList().Count() > 3);
  }

  // A log that cannot be written as the run ends is told; the window's
  // close tries again, stays open while that fails, and logs the run once.
  void failedLogWriteIsToldAndTriedAgainAtClose() {
    bool padRefused = true;
    env_->beforeCreate = [&](const std::string& path) {
      return !(padRefused && path.find("Muravelt.pad") != std::string::npos);
    };
    auto* close = Control<QPushButton>(form5_, "Button1");
    Shown atEnd;
    AnswerMessage(QStringLiteral("OK"), &atEnd);
    Shown atClose;
    bool openAfterFailure = false;
    std::string logAfterFailures;
    Eventually([&] {
      if (atEnd.title.isEmpty() || form5_->Running() ||
          QApplication::activeModalWidget() != form5_)
        return false;
      AnswerMessage(QStringLiteral("OK"), &atClose);
      Press(close);
      openAfterFailure = form5_->isVisible();
      logAfterFailures = LogNow();
      padRefused = false;
      Press(close);
      return true;
    });

    StartBackup();

    QCOMPARE(atEnd.title, QStringLiteral("Muravelt"));
    QVERIFY(atEnd.text.contains(QStringLiteral("Muravelt.pad")));
    QVERIFY(atClose.text.contains(QStringLiteral("Muravelt.pad")));
    QVERIFY(openAfterFailure);
    QCOMPARE(logAfterFailures, std::string());
    QVERIFY(!form5_->isVisible());
    QCOMPARE(ReadHostFile(LogPath()), LogText(form5_->ReportList()));
  }

  void fullMediumIsToldToTheUser() {
    env_->mediumFull = true;
    Shown message;
    AnswerMessage(QStringLiteral("OK"), &message);
    Look after;
    CloseWhenFinished([&] { after = LookNow(); });

    StartBackup();

    QCOMPARE(message.title, QStringLiteral("ｴﾗｰ"));
    QVERIFY(message.text.startsWith(QStringLiteral("メディアへの書き込みが途中で失敗したため")));
    QVERIFY(message.text.contains(QStringLiteral("f0.txt")));
    QCOMPARE(after.status, QStringLiteral("コピー終了"));
    QVERIFY(ReadHostFile(LogPath()).find(form5_->RunState().WriteFailure) != std::string::npos);
  }

  void resizingMovesOnlyTheStatusBar() {
    form5_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form5_));
    auto* close = Control<QPushButton>(form5_, "Button1");
    auto* status = Control<QStatusBar>(form5_, "StatusBar1");
    const QRect designed = close->geometry();
    QCOMPARE(status->geometry(), QRect(0, 416, 632, 26));
    form5_->resize(800, 600);
    QTRY_COMPARE(status->geometry(), QRect(0, 574, 800, 26));
    QCOMPARE(close->geometry(), designed);
    QVERIFY(Control<QSizeGrip>(status, "")->isVisible());
    form5_->close();
  }

 private:
  Look LookNow() const {
    return {Control<QPushButton>(form5_, "Button1")->isEnabled(),
            Control<QPushButton>(form5_, "Button2")->isEnabled(),
            Control<QStatusBar>(form5_, "StatusBar1")->currentMessage(), form5_->isVisible()};
  }

  // Once the run has ended: look(), then "Close".
  void CloseWhenFinished(std::function<void()> look) {
    Eventually([this, look = std::move(look)] {
      auto* close = Control<QPushButton>(form5_, "Button1");
      // Before its timer, a new showing still shows the last run's end.
      if (!form5_->isVisible() || form5_->Running() || !close->isEnabled() ||
          form5_->ReportList().Count() == 0 ||
          Control<QStatusBar>(form5_, "StatusBar1")->currentMessage() != QStringLiteral("コピー終了"))
        return false;
      if (QApplication::activeModalWidget() != form5_) return false;  // a message still up
      look();
      Press(close);
      return true;
    });
  }

  // The main window's "バックアップ"; returns when the backup window closed.
  void StartBackup() { Press(Control<QPushButton>(forms_->Form1.get(), "Button1")); }

  std::string LogPath() const { return drives_->ExeHostFolder() + "/Muravelt.log"; }
  // The log as it is now; empty while there is none.
  std::string LogNow() const {
    return std::filesystem::exists(LogPath()) ? ReadHostFile(LogPath()) : std::string();
  }

  ui::TForm5* form5_ = nullptr;
};

MURAVELT_UI_TEST_MAIN(BackupWindowTest)
#include "backup_window_test.moc"
