// The tray icon: its menu, the automatic setting it keeps, an inserted
// medium's backup on its own letter, and the notices of a run's end.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "FileSub/FileSub.h"
#include "engine/trusted_lists.h"
#include "temp_drives.h"
#include "ui/common/auto_backup_setting.h"
#include "ui/qt/backup_exec.h"
#include "ui/qt/forms.h"
#include "ui/qt/muravelt_1.h"
#include "ui/qt/qcp932.h"
#include "ui/qt/tray_icon.h"
#include "ui_test_support.h"
#include "window_fixture.h"

using testing_support::ReadHostFile;
using testing_support::WriteHostFile;
using ui_test::AnswerModal;
using ui_test::Control;

namespace {

// One call of the tray's notice hook, converted from the hook's std::string title and body in
// OpenTray so tests compare against QString literals.
struct Notice {
  QString title, body;
};

// Closes the backup window once its run has ended.
void CloseBackupWindowWhenDone(bool* ran) {
  // AnswerModal polls this answer every 10 ms. Returning false for any other modal, or for Form5
  // while Close is disabled or the status is not yet "コピー終了", just waits for the next poll.
  AnswerModal([ran](QWidget* modal) {
    auto* close = Control<QPushButton>(modal, "Button1");
    if (modal->objectName() != QStringLiteral("Form5") || !close->isEnabled() ||
        Control<QStatusBar>(modal, "StatusBar1")->currentMessage() != QStringLiteral("コピー終了"))
      return false;
    *ran = true;
    close->click();
    return true;
  });
}

}  // namespace

class TrayTest : public ui_test::WindowFixture {
  Q_OBJECT

 private slots:
  void init() {
    engine::FolderList = {};  // the program's one list outlives a test
    SetUpDrives();
    WriteHostFile(drives_->Host('c', "src/a.txt"), "a");
    WriteHostFile(drives_->Host('c', "src/b.txt"), "b");
    // Stores e: as the backup drive. The automatic-run test later checks that a run on another
    // letter leaves this e: untouched.
    WriteChosenDrive('e');
    OpenForms();
    forms_->Form1->show();
    notices_.clear();
    ejects_.clear();
    ejectReason_.clear();
    // The tray is made last because its constructor takes the forms opened just above.
    OpenTray();
  }
  void cleanup() {
    tray_.reset();
    TearDown();
  }

  void automaticBackupIsOffUntilChosenAndKeptAtEachChoice() {
    const std::string file = drives_->ExeHostFolder() + "/Muravelt.auto";
    QVERIFY(!Item("AutoBackup")->isChecked());
    QVERIFY(!Item("EjectAfterRun")->isVisible());
    QVERIFY(!std::filesystem::exists(file));

    // Each choice rewrites the whole settings file as CRLF lines AUTO then EJECT, each 0 or 1. So
    // turning automatic on already writes EJECT=0.
    Item("AutoBackup")->trigger();
    QVERIFY(Item("EjectAfterRun")->isVisible());
    QVERIFY(!Item("EjectAfterRun")->isChecked());
    QCOMPARE(ReadHostFile(file), std::string("AUTO=1\r\nEJECT=0\r\n"));
    Item("EjectAfterRun")->trigger();
    QCOMPARE(ReadHostFile(file), std::string("AUTO=1\r\nEJECT=1\r\n"));

    // A new TrayIcon reads the file back, as a restart would, and both items come up checked.
    OpenTray();  // the next start
    QVERIFY(Item("AutoBackup")->isChecked());
    QVERIFY(Item("EjectAfterRun")->isChecked());
    // Turning automatic off hides the eject item but keeps EJECT=1 in the file, so that choice
    // returns when automatic is turned on again.
    Item("AutoBackup")->trigger();
    QVERIFY(!Item("EjectAfterRun")->isVisible());
    QCOMPARE(ReadHostFile(file), std::string("AUTO=0\r\nEJECT=1\r\n"));
  }

  void insertedTrustedMediumRunsOnTheLetterItGot_data() {
    QTest::addColumn<bool>("ejectAfterRun");
    QTest::newRow("stays in") << false;
    QTest::newRow("taken out after the run") << true;
  }
  void insertedTrustedMediumRunsOnTheLetterItGot() {
    QFETCH(bool, ejectAfterRun);
    Item("AutoBackup")->trigger();
    if (ejectAfterRun) Item("EjectAfterRun")->trigger();
    // Snapshot of the stored settings, to show afterwards that the run on f: did not rewrite them.
    const std::string settings = ReadHostFile(SettingsFile());
    // The list's CMT value "usb" is what the end notice uses as its title.
    const std::string inserted = InsertMedium('f', "CMT=usb\r\nDIR=C:\\src\r\n", true);

    bool ran = false;
    // The answer must be armed before MountsChanged, because the run and its window both happen
    // inside that call; ran is checked as soon as it returns.
    CloseBackupWindowWhenDone(&ran);
    tray_->MountsChanged();

    QVERIFY(ran);
    QVERIFY(std::filesystem::exists(inserted + "/src/a.txt"));
    // Nothing was copied to the stored drive e:; the files went to f: only.
    QVERIFY(!std::filesystem::exists(medium_ + "/src"));
    // That run's drive only: the stored one is still e:.
    QCOMPARE(filesub::BackupDrive.Text(), std::string("e:"));
    QCOMPARE(ReadHostFile(SettingsFile()), settings);
    QCOMPARE(Control<QLineEdit>(forms_->Form1.get(), "Edit1")->text(), QStringLiteral("e:"));
    // The automatic run does not leave its list behind as the program's folder list.
    QVERIFY(engine::FolderList.Lines.Lines().empty());

    QVERIFY(!notices_.empty());
    // The body counts the two files written in init (a.txt and b.txt) and 0 problems.
    QCOMPARE(notices_[0].title, QStringLiteral("usb のバックアップが終わりました"));
    QCOMPARE(notices_[0].body,
             QStringLiteral("コピーしたファイル: 2\n問題: 0\nメディアを取り外せます。"));
    // Only with EjectAfterRun is f: ejected. ejectReason_ is empty, so the eject succeeds and adds
    // a second notice naming F:.
    QCOMPARE(ejects_, ejectAfterRun ? std::vector<char>{'f'} : std::vector<char>{});
    QCOMPARE(notices_.size(), ejectAfterRun ? std::size_t{2} : std::size_t{1});
    if (ejectAfterRun) QCOMPARE(notices_[1].body, QStringLiteral("メディア：F:を安全に取り外せます。"));

    // The medium already in is no arrival at the next change.
    tray_->MountsChanged();
    QCOMPARE(notices_.size(), ejectAfterRun ? std::size_t{2} : std::size_t{1});
  }

  void insertedMediumRunsNothingUntrustedOrWhenOff_data() {
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("notice");
    // Automatic is on but the list is untrusted, so the user gets this notice. With automatic off,
    // the trusted medium is silently ignored.
    QTest::newRow("untrusted") << true << false
                               << QStringLiteral("メディア：F:のフォルダ指定は このパソコンでは まだ確認されて"
                                                 "いません。「バックアップ」ボタンで フォルダを確認してください。");
    QTest::newRow("automatic backup off") << false << true << QString();
  }
  void insertedMediumRunsNothingUntrustedOrWhenOff() {
    QFETCH(bool, automatic);
    QFETCH(bool, trusted);
    QFETCH(QString, notice);
    if (automatic) Item("AutoBackup")->trigger();
    const std::string inserted = InsertMedium('f', "DIR=C:\\src\r\n", trusted);

    tray_->MountsChanged();

    // No backup window was shown, and nothing was copied onto the medium.
    QVERIFY(!forms_->Form5->isVisible());
    QVERIFY(!std::filesystem::exists(inserted + "/src"));
    if (notice.isEmpty()) {
      QVERIFY(notices_.empty());
    } else {
      QCOMPARE(notices_.size(), std::size_t{1});
      QCOMPARE(notices_[0].title, QStringLiteral("自動バックアップしませんでした"));
      QCOMPARE(notices_[0].body, notice);
    }
  }

  // A medium that comes during a run starts nothing inside it, and the
  // run still ends as an automatic one.
  void arrivalDuringARunStartsNothing() {
    Item("AutoBackup")->trigger();
    Item("EjectAfterRun")->trigger();
    const std::string first = InsertMedium('f', "DIR=C:\\src\r\n", true);
    const std::string second = InsertMedium('g', "DIR=C:\\src\r\n", true);
    // g:'s medium starts hidden, so the first MountsChanged sees only f: as an arrival.
    env_->hiddenDrives = {'g'};
    env_->beforeCreate = [&](const std::string& path) {
      // On the first copy under \src\, g: appears and MountsChanged is called again from inside
      // f:'s run.
      if (env_->hiddenDrives.count('g') && path.find("\\src\\") != std::string::npos) {
        env_->hiddenDrives.clear();  // g's medium comes in
        tray_->MountsChanged();
      }
      return true;
    };
    bool ran = false;
    CloseBackupWindowWhenDone(&ran);
    tray_->MountsChanged();
    QVERIFY(ran);
    QVERIFY(std::filesystem::exists(first + "/src/b.txt"));
    QVERIFY(!std::filesystem::exists(second + "/src"));
    // Only f: was ejected: the run kept its automatic eject setting despite the nested arrival.
    QCOMPARE(ejects_, std::vector<char>{'f'});
  }

  // A manual run tells its end only when its window is not in front.
  void manualRunNoticeWhenItsWindowIsBehind_data() {
    QTest::addColumn<bool>("behind");
    QTest::newRow("in front") << false;
    QTest::newRow("behind another program's window") << true;
  }
  void manualRunNoticeWhenItsWindowIsBehind() {
    QFETCH(bool, behind);
    // The list on e: is trusted up front, so Button1 goes straight to the run without the trust
    // question.
    WriteHostFile(medium_ + "/Muravelt.txt", "DIR=C:\\src\r\n");
    engine::TrustSavedList(env_.get(), "e:");
    std::optional<bool> wasInFront;
    env_->beforeCreate = [&](const std::string& path) {
      if (!wasInFront && path.find("\\src\\") != std::string::npos) {
        wasInFront = forms_->Form5->isActiveWindow();
        // Another program's window takes the activation.
        if (behind) QApplication::setActiveWindow(nullptr);
      }
      return true;
    };
    bool ran = false;
    CloseBackupWindowWhenDone(&ran);
    Control<QPushButton>(forms_->Form1.get(), "Button1")->click();
    QVERIFY(ran);
    // value_or(false) also fails the test if no copy ever reached the hook.
    QVERIFY(wasInFront.value_or(false));
    QCOMPARE(notices_.size(), behind ? std::size_t{1} : std::size_t{0});
    if (behind) QCOMPARE(notices_[0].title, QStringLiteral("E: のバックアップが終わりました"));
  }

  void removeMediumTakesOutTheBackupDrivesMedium_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("notice");
    QTest::newRow("ejected") << QString() << QStringLiteral("メディア：E:を安全に取り外せます。");
    QTest::newRow("in use") << QStringLiteral("E: は使用中のため取り外せません")
                            << QStringLiteral("メディア：E: は使用中のため取り外せません。");
  }
  void removeMediumTakesOutTheBackupDrivesMedium() {
    QFETCH(QString, reason);
    QFETCH(QString, notice);
    // An empty reason makes the eject hook report success. Otherwise the CP932 reason is reported
    // as the failure, and the notice wraps it, e.g. "メディア：" + "E: は使用中のため取り外せません" + "。".
    ejectReason_ = ui::ToCp932(reason);
    Item("RemoveMedium")->trigger();
    // RemoveMedium acts on the stored backup drive, e: from init, not on any inserted medium.
    QCOMPARE(ejects_, std::vector<char>{'e'});
    QCOMPARE(notices_.size(), std::size_t{1});
    QCOMPARE(notices_[0].title, QStringLiteral("メディアの取り外し"));
    QCOMPARE(notices_[0].body, notice);
  }

  void showMainAndQuit() {
    forms_->Form1->hide();
    Item("ShowMain")->trigger();
    QVERIFY(forms_->Form1->isVisible());
    // The spy is attached before Quit, so exactly one Closed signal from Form1 is counted.
    QSignalSpy closed(forms_->Form1.get(), &ui::TForm1::Closed);
    Item("Quit")->trigger();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!forms_->Form1->isVisible());
  }

  void menuTexts() {
    const std::pair<const char*, QString> items[] = {
        {"AutoBackup", QStringLiteral("メディアを入れたら 自動バックアップ")},
        {"EjectAfterRun", QStringLiteral("自動バックアップの後に メディアを取り外す")},
        {"RemoveMedium", QStringLiteral("メディアの 安全な取り外し")},
        {"ShowMain", QStringLiteral("メイン画面の表示")},
        {"Quit", QStringLiteral("終了")},
    };
    // Each pair is an action's object name and the caption it must show.
    for (const auto& [name, text] : items) QCOMPARE(Item(name)->text(), text);
  }

 private:
  void OpenTray() {
    tray_.reset();
    ui::TrayIcon::Desktop desktop;
    // Stands in for the system's eject: records the letter and reports success exactly when
    // ejectReason_ is empty.
    desktop.eject = [this](char letter) {
      ejects_.push_back(letter);
      return ui::flows::TraySide::Ejected{ejectReason_.empty(), ejectReason_};
    };
    // Stands in for the system's notification: records it and reports it as shown.
    desktop.notice = [this](const ui::flows::NoticeText& text) {
      notices_.push_back({QString::fromStdString(text.title), QString::fromStdString(text.body)});
      return true;
    };
    tray_ = std::make_unique<ui::TrayIcon>(*forms_, desktop, false);
  }

  // Finds the action by object name under Form1's child "TrayMenu"; Control aborts the test if
  // either is missing.
  QAction* Item(const char* name) {
    return Control<QAction>(Control<QObject>(forms_->Form1.get(), "TrayMenu"), name);
  }

  // A medium put into the drive of letter, with listFile as its list.
  std::string InsertMedium(char letter, const std::string& listFile, bool trusted) {
    // MapDrive gives the host folder backing that letter; the list file is written straight into
    // it.
    const std::string folder = MapDrive(letter);
    WriteHostFile(folder + "/Muravelt.txt", listFile);
    // Trust is stored against the letter in "f:" form, the way the tray looks the medium up.
    if (trusted) engine::TrustSavedList(env_.get(), std::string(1, letter) + ":");
    return folder;
  }

  std::unique_ptr<ui::TrayIcon> tray_;
  // Filled by the desktop hooks in OpenTray; cleared in init so each test sees only its own
  // notices and ejects.
  std::vector<Notice> notices_;
  std::vector<char> ejects_;
  std::string ejectReason_;
};

MURAVELT_UI_TEST_MAIN(TrayTest)
#include "tray_test.moc"
