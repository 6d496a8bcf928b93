// The start of the program and the main window's own commands.
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <memory>

#include "FileSub/FileSub.h"
#include "temp_drives.h"
#include "ui/qt/drive_combo_box.h"
#include "ui/qt/forms.h"
#include "ui/qt/muravelt_1.h"
#include "ui/qt/set_back_drv.h"
#include "ui_test_support.h"
#include "window_fixture.h"

using testing_support::ReadHostFile;
using ui_test::AnswerMessage;
using ui_test::AnswerModal;
using ui_test::Control;
using ui_test::Shown;

namespace {

// Escape closes no window: after it, the close box.
enum class DriveAnswer { PickEThenOk, OkAtOnce, CloseBox, PickCThenEscape, Reject };

// Answers the drive dialog; records whether the main window was already on
// screen at that moment.
void AnswerDriveDialog(DriveAnswer answer, const QWidget* mainWindow, bool* mainWasOnScreen) {
  // Modals other than Form2 are left unhandled here.
  AnswerModal([=](QWidget* modal) {
    if (modal->objectName() != QStringLiteral("Form2")) return false;
    // Recorded at the moment the drive dialog is up. A null pointer, as the later tests pass,
    // skips recording.
    if (mainWasOnScreen)
      *mainWasOnScreen = mainWindow->windowHandle() && mainWindow->windowHandle()->isExposed();
    auto* list = Control<ui::DriveComboBox>(modal, "DirBox1");
    switch (answer) {
      case DriveAnswer::PickEThenOk:
        // setCurrentIndex alone does not emit activated, which Qt keeps for user choices, so the
        // signal is emitted by hand as a pick would.
        list->setCurrentIndex(list->findData(QChar(u'e')));
        emit list->activated(list->currentIndex());
        Control<QPushButton>(modal, "Button1")->click();
        break;
      case DriveAnswer::OkAtOnce:
        Control<QPushButton>(modal, "Button1")->click();
        break;
      case DriveAnswer::CloseBox:
        ui_test::PressCloseBox(modal);
        break;
      case DriveAnswer::PickCThenEscape:
        list->setCurrentIndex(list->findData(QChar(u'c')));
        emit list->activated(list->currentIndex());
        // Escape leaves the dialog open, so the close box is what actually ends it.
        QTest::keyClick(list, Qt::Key_Escape);
        ui_test::PressCloseBox(modal);
        break;
      case DriveAnswer::Reject:
        qobject_cast<QDialog*>(modal)->reject();
        break;
    }
    return true;
  });
}

}  // namespace

Q_DECLARE_METATYPE(DriveAnswer)

class StartupTest : public ui_test::WindowFixture {
  Q_OBJECT

 private slots:
  // Forms are not opened here. Each test builds its own ui::Forms, so their construction and first
  // show are part of what is tested.
  void init() { SetUpDrives(); }
  void cleanup() { TearDown(); }

  void firstStartAsksForTheDriveBeforeTheMainWindow_data() {
    QTest::addColumn<DriveAnswer>("answer");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("shownDrive");
    QTest::newRow("pick e:, OK") << DriveAnswer::PickEThenOk
                                 << QByteArray("\x02" "e:\0\0\0\0\0", 8) << "e:";
    // The list shows the drive of the start folder, C:\prog.
    QTest::newRow("OK at once") << DriveAnswer::OkAtOnce << QByteArray("\x02" "c:\0\0\0\0\0", 8)
                                << "c:";
    // Nothing chosen, nothing stored: the next start asks again, and until
    // then the program's default drive is in use.
    for (const auto& [name, closing] :
         {std::pair{"close box", DriveAnswer::CloseBox},
          std::pair{"Escape, close box", DriveAnswer::PickCThenEscape},
          std::pair{"reject", DriveAnswer::Reject}})
      QTest::newRow(name) << closing << QByteArray() << "C:";
  }
  void firstStartAsksForTheDriveBeforeTheMainWindow() {
    QFETCH(DriveAnswer, answer);
    QFETCH(QByteArray, settings);
    QFETCH(QString, shownDrive);
    ui::Forms forms;
    // Starts true: if the drive dialog never appeared, it stays true and the check after show
    // fails.
    bool mainWasOnScreen = true;
    AnswerDriveDialog(answer, forms.Form1.get(), &mainWasOnScreen);

    // The drive dialog must come up inside show, before the main window is exposed, and is
    // answered there.
    forms.Form1->show();

    QVERIFY(!mainWasOnScreen);
    QVERIFY(QTest::qWaitForWindowExposed(forms.Form1.get()));
    if (settings.isEmpty())
      QVERIFY(!QFile::exists(QString::fromStdString(SettingsFile())));
    else
      QCOMPARE(QByteArray::fromStdString(ReadHostFile(SettingsFile())), settings);
    // The edit shows the drive in the form the row expects, lower-case when chosen and "C:" when
    // nothing was chosen.
    QCOMPARE(Control<QLineEdit>(forms.Form1.get(), "Edit1")->text(), shownDrive);
  }

  void laterStartShowsTheStoredDriveWithoutAsking() {
    // A stored drive makes this a later start, so show must not open the drive dialog.
    WriteChosenDrive('e');
    ui::Forms forms;
    forms.Form1->show();
    // No modal is active right after show, so nothing asked.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Control<QLineEdit>(forms.Form1.get(), "Edit1")->text(), QStringLiteral("e:"));
  }

  // Closed without OK, the dialog chose nothing: the stored drive stays,
  // in the window, the program and the settings file.
  void driveCommandClosedWithoutOkKeepsTheStoredDrive_data() {
    QTest::addColumn<DriveAnswer>("closing");
    QTest::newRow("close box") << DriveAnswer::CloseBox;
    QTest::newRow("Escape, close box") << DriveAnswer::PickCThenEscape;
    QTest::newRow("reject") << DriveAnswer::Reject;
  }
  void driveCommandClosedWithoutOkKeepsTheStoredDrive() {
    QFETCH(DriveAnswer, closing);
    WriteChosenDrive('e');
    ui::Forms forms;
    forms.Form1->show();
    AnswerDriveDialog(closing, nullptr, nullptr);
    // N1 opens the drive dialog, which is answered by the closing registered above.
    Control<QAction>(forms.Form1.get(), "N1")->trigger();
    QCOMPARE(Control<QLineEdit>(forms.Form1.get(), "Edit1")->text(), QStringLiteral("e:"));
    // The program-wide backup drive keeps the stored value as well as the window.
    QCOMPARE(filesub::BackupDrive.Text(), std::string("e:"));
    QCOMPARE(QByteArray::fromStdString(ReadHostFile(SettingsFile())),
             QByteArray("\x02" "e:\0\0\0\0\0", 8));
  }

  // Only OK takes the drive picked; the list then opens on it again.
  void driveCommandTakesTheDrivePickedWithOk() {
    WriteChosenDrive('c');
    ui::Forms forms;
    forms.Form1->show();
    auto* edit = Control<QLineEdit>(forms.Form1.get(), "Edit1");
    // Each call registers one answer, runs the drive command once, and returns what the edit shows
    // afterwards.
    const auto command = [&](DriveAnswer answer) {
      AnswerDriveDialog(answer, nullptr, nullptr);
      Control<QAction>(forms.Form1.get(), "N1")->trigger();
      return edit->text();
    };
    // The sequence runs as follows. Picking e: with OK takes it. Picking c: and then closing keeps
    // e:. OK at once keeps e:, because the list opened on it.
    QCOMPARE(command(DriveAnswer::PickEThenOk), QStringLiteral("e:"));
    QCOMPARE(command(DriveAnswer::PickCThenEscape), QStringLiteral("e:"));
    QCOMPARE(command(DriveAnswer::OkAtOnce), QStringLiteral("e:"));
    QCOMPARE(QByteArray::fromStdString(ReadHostFile(SettingsFile())),
             QByteArray("\x02" "e:\0\0\0\0\0", 8));
  }

  // The list opens on the stored drive, so that OK at once keeps it; on a
  // stored drive that is not there, where it was (the start folder's).
  void driveDialogOpensOnTheStoredDrive_data() {
    QTest::addColumn<char>("stored");
    QTest::addColumn<char>("opensOn");
    QTest::newRow("e: stored") << 'e' << 'e';
    // There is no q: among the drives, so the list falls back to c:, the start folder's drive.
    QTest::newRow("q: stored, no q:") << 'q' << 'c';
  }
  void driveDialogOpensOnTheStoredDrive() {
    QFETCH(char, stored);
    QFETCH(char, opensOn);
    WriteChosenDrive(stored);
    ui::Forms forms;
    forms.Form1->show();
    char shown = 0;
    AnswerModal([&](QWidget* modal) {
      if (modal->objectName() != QStringLiteral("Form2")) return false;
      shown = Control<ui::DriveComboBox>(modal, "DirBox1")->Drive();
      Control<QPushButton>(modal, "Button1")->click();
      return true;
    });
    Control<QAction>(forms.Form1.get(), "N1")->trigger();
    QCOMPARE(shown, opensOn);
    QCOMPARE(Control<QLineEdit>(forms.Form1.get(), "Edit1")->text(),
             QString::fromLatin1(std::string{opensOn, ':'}));
  }

  void informationMessages_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("restore") << "N4" << QStringLiteral("すみません。未対応です。");
    // The version macro is joined to the literal at compile time.
    QTest::newRow("version") << "About1" << QStringLiteral("Muravelt  バージョン " MURAVELT_VERSION);
  }
  void informationMessages() {
    QFETCH(QString, item);
    QFETCH(QString, expected);
    WriteChosenDrive('e');
    ui::Forms forms;
    forms.Form1->show();
    Shown shown;
    // Presses OK on the next message and records its title and text in `shown`.
    AnswerMessage(QStringLiteral("OK"), &shown);
    Control<QAction>(forms.Form1.get(), item.toLatin1().constData())->trigger();
    QCOMPARE(shown.title, QStringLiteral("情報"));
    // Only the first line of the message is compared.
    QCOMPARE(shown.text.section(QLatin1Char('\n'), 0, 0), expected);
    // Information messages must not beep.
    QCOMPARE(env_->beeps, 0);
  }

  void backupWithoutListFileBeepsAndTellsWhy() {
    WriteChosenDrive('e');
    ui::Forms forms;
    forms.Form1->show();
    Shown shown;
    AnswerMessage(QStringLiteral("OK"), &shown);
    // Button1 starts a backup. With no list file, it reports an error and beeps once instead of
    // showing the backup window.
    Control<QPushButton>(forms.Form1.get(), "Button1")->click();
    QCOMPARE(shown.title, QStringLiteral("ｴﾗｰ"));
    QCOMPARE(shown.text, QStringLiteral("MO等のメディアがノットレディか、 バックアップ対象のフォルダが"
                                        "指定されていません。"));
    QCOMPARE(env_->beeps, 1);
    // The backup window, Form5, is found under the main window and must have stayed hidden.
    QVERIFY(!Control<QWidget>(forms.Form1.get(), "Form5")->isVisible());
  }

  void closingTheMainWindowEndsTheProgram_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("終了 button") << "Button2";
    QTest::newRow("終了 menu item") << "Exit1";
    // An empty `how` selects the close box.
    QTest::newRow("close box") << "";
  }
  void closingTheMainWindowEndsTheProgram() {
    QFETCH(QString, how);
    WriteChosenDrive('e');
    ui::Forms forms;
    forms.Form1->show();
    Control<QWidget>(forms.Form1.get(), "Form3")->show();  // the editor does not hold it
    // Closed must be emitted exactly once, whichever of the three ways the window is closed.
    QSignalSpy closed(forms.Form1.get(), &ui::TForm1::Closed);
    if (how == QStringLiteral("Button2"))
      Control<QPushButton>(forms.Form1.get(), "Button2")->click();
    else if (how == QStringLiteral("Exit1"))
      Control<QAction>(forms.Form1.get(), "Exit1")->trigger();
    else
      ui_test::PressCloseBox(forms.Form1.get());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!forms.Form1->isVisible());
  }
};

MURAVELT_UI_TEST_MAIN(StartupTest)
#include "startup_test.moc"
