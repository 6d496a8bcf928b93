// The folder list editor and the folder picker.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <filesystem>
#include <memory>

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "engine/trusted_lists.h"
#include "temp_drives.h"
#include "text_forms.h"
#include "ui/qt/directory_list_box.h"
#include "ui/qt/drive_combo_box.h"
#include "ui/qt/add_target.h"
#include "ui/qt/forms.h"
#include "ui/qt/muravelt_1.h"
#include "ui/qt/set_target.h"
#include "ui_test_support.h"
#include "window_fixture.h"

using testing_support::MakeHostDirs;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;
using ui_test::AnswerMessage;
using ui_test::AnswerModal;
using ui_test::Control;
using testing_support::Cp932;
using ui_test::Shown;

namespace {

// The rows' texts, top to bottom.
QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

// Reads the global list the editor edits, so a test checks the model itself as well as the widget.
QStringList FolderListLines() {
  QStringList lines;
  for (const std::string& line : engine::FolderList.Lines.Lines())
    lines << QString::fromStdString(line);
  return lines;
}

// The list is a global that outlives each test, so init resets it and tests set it directly.
void SetFolderList(const QStringList& lines, const char* comment) {
  engine::FolderList.Lines.Clear();
  for (const QString& line : lines) engine::FolderList.Lines.Add(line.toStdString());
  engine::FolderList.Comment = comment;
}

// qFatal ends the whole test run, since the callers need a row to click.
QListWidgetItem* Entry(QListWidget* tree, const QString& text) {
  const QList<QListWidgetItem*> found = tree->findItems(text, Qt::MatchExactly);
  if (found.isEmpty()) qFatal("no folder %s in the tree", qPrintable(text));
  return found.front();
}

// A click at the row's centre, then a double click there.
void DoubleClick(QListWidget* tree, const QString& text) {
  const QPoint at = tree->visualItemRect(Entry(tree, text)).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// The row is made current first, so Return acts on it.
void PressEnterOn(QListWidget* tree, const QString& text) {
  tree->setCurrentItem(Entry(tree, text));
  QTest::keyClick(tree, Qt::Key_Return);
}

// Answers the picker with act(picker) once it is up.
void InPicker(std::function<void(QWidget*)> act) {
  // Any other modal window is declined by returning false, so this answer is kept for the picker,
  // Form4.
  AnswerModal([act = std::move(act)](QWidget* modal) {
    if (modal->objectName() != QStringLiteral("Form4")) return false;
    // Waits until the picker is on screen, so the clicks and keys reach a shown window.
    if (!QTest::qWaitForWindowExposed(modal)) qFatal("the picker never showed");
    act(modal);
    return true;
  });
}

}  // namespace

class EditorTest : public ui_test::WindowFixture {
  Q_OBJECT

 private slots:
  void init() {
    SetUpDrives();
    // C:\Work gives the picker a folder to walk into. Its Hidden subfolder serves the attribute
    // test.
    MakeHostDirs(drives_->Host('c', "Work/Data"));
    MakeHostDirs(drives_->Host('c', "Work/Hidden"));
    OpenForms();
    // The medium the editor reads and saves is drive e:, the fixture's medium_.
    filesub::SetBackupDrive("e:");
    SetFolderList({}, "");
    editor_ = forms_->Form3;
  }
  void cleanup() { TearDown(); }

  void opensWithTheMediumsList_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QStringList>("rows");
    // A CMT line at the top becomes the comment and leaves the rows.
    QTest::newRow("comment line first")
        << QByteArray("CMT=x\r\nDIR=C:\\a\r\n") << "x" << QStringList{"DIR=C:\\a"};
    // A CMT line that comes later stays a row, and the comment keeps its old value.
    QTest::newRow("no comment line keeps the old comment")
        << QByteArray("DIR=C:\\a\r\nCMT=y\r\n") << "old" << QStringList{"DIR=C:\\a", "CMT=y"};
    QTest::newRow("no list file keeps the old list")
        << QByteArray() << "old" << QStringList{"DIR=C:\\old"};
  }
  void opensWithTheMediumsList() {
    QFETCH(QByteArray, file);
    QFETCH(QString, comment);
    QFETCH(QStringList, rows);
    SetFolderList({"DIR=C:\\old"}, "old");
    // An empty file column means no list file is written, which tests the "old list" row.
    if (!file.isEmpty()) WriteHostFile(medium_ + "/Muravelt.txt", file.toStdString());

    Control<QAction>(forms_->Form1.get(), "N2")->trigger();

    QVERIFY(editor_->isVisible());
    QCOMPARE(Control<QLineEdit>(editor_, "Edit1")->text(), comment);
    QCOMPARE(Rows(Control<QListWidget>(editor_, "ListBox1")), rows);
  }

  // A second N2 only brings the open editor to the front.
  void reopeningDoesNotReload() {
    // The first opening finds no file and shows init's empty list. The second opening must keep
    // that list despite the new file.
    Control<QAction>(forms_->Form1.get(), "N2")->trigger();
    WriteHostFile(medium_ + "/Muravelt.txt", "DIR=C:\\new\r\n");
    Control<QAction>(forms_->Form1.get(), "N2")->trigger();
    QVERIFY(Rows(Control<QListWidget>(editor_, "ListBox1")).isEmpty());
  }

  // The run uses what was loaded, and the open editor shows it.
  void backupWhileTheEditorIsOpenLoadsIntoIt() {
    Control<QAction>(forms_->Form1.get(), "N2")->trigger();
    ui_test::Type(Control<QLineEdit>(editor_, "Edit1"), QStringLiteral("edited"));
    WriteHostFile(medium_ + "/Muravelt.txt", "CMT=medium\r\nDIR=C:\\Work\r\n");
    engine::TrustSavedList(env_.get(), "e:");
    // Answers only the backup window, Form5, once its run has ended and it can be closed.
    AnswerModal([](QWidget* modal) {
      auto* close = Control<QPushButton>(modal, "Button1");
      if (modal->objectName() != QStringLiteral("Form5") || !close->isEnabled() ||
          Control<QStatusBar>(modal, "StatusBar1")->currentMessage() != QStringLiteral("コピー終了"))
        return false;
      ui_test::Press(close);
      return true;
    });
    Control<QAction>(forms_->Form1.get(), "N3")->trigger();
    QVERIFY(editor_->isVisible());
    // The run's load replaced the typed comment "edited" with the medium's "medium".
    QCOMPARE(Control<QLineEdit>(editor_, "Edit1")->text(), QStringLiteral("medium"));
    QCOMPARE(Rows(Control<QListWidget>(editor_, "ListBox1")), QStringList{"DIR=C:\\Work"});
    // C:\Work, with its subfolder, lands on the medium as e:\Work.
    QVERIFY(std::filesystem::is_directory(medium_ + "/Work/Data"));
  }

  void addsFoldersThroughThePicker() {
    Control<QAction>(forms_->Form1.get(), "N2")->trigger();
    auto* add = Control<QPushButton>(editor_, "Button1");
    const QStringList twice{"DIR=C:\\Work", "DIR=C:\\Work"};

    // The tree opens at the start folder, C:\prog: open C:\, then Work.
    InPicker([](QWidget* picker) {
      auto* tree = Control<ui::DirectoryListBox>(picker, "DirListBox");
      // The tree opens at the executable's folder, C:\prog.
      QCOMPARE(tree->Directory(), std::string("C:\\prog"));
      DoubleClick(tree, QStringLiteral("C:\\"));
      PressEnterOn(tree, QStringLiteral("Work"));
      Control<QPushButton>(picker, "Button1")->click();
    });
    add->click();
    QCOMPARE(FolderListLines(), QStringList{"DIR=C:\\Work"});

    // Button2 cancels, and the list is left as it was.
    InPicker([](QWidget* picker) { Control<QPushButton>(picker, "Button2")->click(); });
    add->click();
    QCOMPARE(FolderListLines(), QStringList{"DIR=C:\\Work"});

    // The close box leaves SelectedDir as the last OK... which Cancel cleared.
    InPicker([](QWidget* picker) { ui_test::PressCloseBox(picker); });
    add->click();
    QCOMPARE(FolderListLines(), QStringList{"DIR=C:\\Work"});

    // The picker keeps C:\Work from the first walk, so OK adds it again. The close box that
    // follows repeats that last OK: 1 + 1 + 1 = 3 lines.
    InPicker([](QWidget* picker) { Control<QPushButton>(picker, "Button1")->click(); });
    add->click();
    InPicker([](QWidget* picker) { ui_test::PressCloseBox(picker); });
    add->click();
    QCOMPARE(FolderListLines(), (QStringList{"DIR=C:\\Work", "DIR=C:\\Work", "DIR=C:\\Work"}));
    QCOMPARE(Rows(Control<QListWidget>(editor_, "ListBox1")), FolderListLines());
  }

  // A run backs up only the first of two folders of one last name; the
  // line is added all the same, since the list is the user's.
  void warnsWhenTheNewFoldersLastNameIsTaken() {
    Control<QAction>(forms_->Form1.get(), "N2")->trigger();
    auto* add = Control<QPushButton>(editor_, "Button1");
    const auto pickWork = [](QWidget* picker) {
      DoubleClick(Control<ui::DirectoryListBox>(picker, "DirListBox"), QStringLiteral("C:\\"));
      PressEnterOn(Control<ui::DirectoryListBox>(picker, "DirListBox"), QStringLiteral("Work"));
      Control<QPushButton>(picker, "Button1")->click();
    };

    // Another name, and the folder itself: nothing to tell.
    SetFolderList({"DIR=C:\\Work\\Data"}, "");
    // Work's last name differs from Data's, and the close box repeats the same folder, so neither
    // addition warns or beeps.
    InPicker(pickWork);
    add->click();
    InPicker([](QWidget* picker) { ui_test::PressCloseBox(picker); });
    add->click();
    QCOMPARE(FolderListLines(), (QStringList{"DIR=C:\\Work\\Data", "DIR=C:\\Work", "DIR=C:\\Work"}));
    QCOMPARE(env_->beeps, 0);

    // WORK and Work count as one last name, whatever their case, so the new line would share the
    // target e:\Work.
    SetFolderList({"DIR=D:\\Old\\WORK"}, "");
    Shown shown;
    AnswerMessage(QStringLiteral("OK"), &shown);
    InPicker([](QWidget* picker) { ui_test::PressCloseBox(picker); });
    add->click();
    QCOMPARE(shown.title, QStringLiteral("警告"));
    QCOMPARE(shown.text, QStringLiteral("リストの D:\\Old\\WORK と フォルダ名が同じです。\n"
                                        "バックアップ先が同じ e:\\Work になるため、"
                                        "リストで後のフォルダは バックアップされません。"));
    QCOMPARE(env_->beeps, 1);
    // After the warning, the list holds the old line and the new one.
    QCOMPARE(FolderListLines(), (QStringList{"DIR=D:\\Old\\WORK", "DIR=C:\\Work"}));
    QCOMPARE(Rows(Control<QListWidget>(editor_, "ListBox1")).last(), QStringLiteral("DIR=C:\\Work"));
  }

  void deletesOnlyTheSelectedLine() {
    WriteHostFile(medium_ + "/Muravelt.txt", "DIR=C:\\a\r\nDIR=C:\\b\r\n");
    Control<QAction>(forms_->Form1.get(), "N2")->trigger();
    auto* list = Control<QListWidget>(editor_, "ListBox1");
    auto* remove = Control<QPushButton>(editor_, "Button2");
    // With no row selected, the delete button removes nothing.
    list->clearSelection();
    remove->click();
    QCOMPARE(FolderListLines(), (QStringList{"DIR=C:\\a", "DIR=C:\\b"}));
    list->item(0)->setSelected(true);
    remove->click();
    QCOMPARE(FolderListLines(), QStringList{"DIR=C:\\b"});
    QCOMPARE(Rows(list), QStringList{"DIR=C:\\b"});
    // Nothing is left selected: a second press deletes nothing.
    QVERIFY(list->selectedItems().isEmpty());
    remove->click();
    QCOMPARE(FolderListLines(), QStringList{"DIR=C:\\b"});
  }

  // Shown as "<NUL>", and saved with every line after it.
  void aLineWithANulByteIsShownAndKept() {
    using namespace std::string_literals;
    // The s suffix keeps the NUL byte inside the first line.
    const std::string file = "DIR=C:\\a\0\r\nDIR=C:\\b\r\n"s;
    WriteHostFile(medium_ + "/Muravelt.txt", file);
    Control<QAction>(forms_->Form1.get(), "N2")->trigger();
    QCOMPARE(Rows(Control<QListWidget>(editor_, "ListBox1")),
             (QStringList{"DIR=C:\\a<NUL>", "DIR=C:\\b"}));
    // Answers the save confirmation, so the file is written back.
    AnswerMessage(QStringLiteral("OK"), nullptr);
    Control<QPushButton>(editor_, "Button3")->click();
    QVERIFY(!editor_->isVisible());
    // The file is byte for byte the same, NUL included.
    QCOMPARE(ReadHostFile(medium_ + "/Muravelt.txt"), file);
  }

  void okAsksBeforeSaving_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("file");
    // OK writes the comment as a CMT line, then the DIR lines. With Cancel, an empty expected file
    // means that no file exists.
    QTest::newRow("OK saves") << "OK" << QByteArray("CMT=x\r\nDIR=C:\\a\r\n");
    QTest::newRow("Cancel does not") << "Cancel" << QByteArray();
  }
  void okAsksBeforeSaving() {
    QFETCH(QString, answer);
    QFETCH(QByteArray, file);
    Control<QAction>(forms_->Form1.get(), "N2")->trigger();
    // Set after opening, so that the list being saved is this one.
    SetFolderList({"DIR=C:\\a"}, "x");
    Shown shown;
    AnswerMessage(answer, &shown);

    Control<QPushButton>(editor_, "Button3")->click();

    QCOMPARE(shown.title, QStringLiteral("警告"));
    QCOMPARE(shown.text, QStringLiteral("MO等のメディアの準備はOKですか。？"));
    // The one beep comes with the confirmation.
    QCOMPARE(env_->beeps, 1);
    QVERIFY(!editor_->isVisible());
    const bool saved = std::filesystem::exists(medium_ + "/Muravelt.txt");
    QCOMPARE(saved, !file.isEmpty());
    if (saved) QCOMPARE(QByteArray::fromStdString(ReadHostFile(medium_ + "/Muravelt.txt")), file);
  }

  void failedSaveKeepsTheEditorOpen() {
    Control<QAction>(forms_->Form1.get(), "N2")->trigger();
    SetFolderList({"DIR=C:\\a"}, "x");
    // The list's own file fails; its edit lock beside it is made.
    env_->beforeCreate = [](const std::string& path) {
      // Every creation of the list file is refused except its .lck lock.
      return path.find("Muravelt.txt") == std::string::npos || path.ends_with(".lck");
    };
    // The first answer takes the confirmation. The second takes the error report and keeps its
    // title and text.
    AnswerMessage(QStringLiteral("OK"), nullptr);
    Shown report;
    AnswerMessage(QStringLiteral("OK"), &report);

    ui_test::Press(Control<QPushButton>(editor_, "Button3"));

    QCOMPARE(report.title, QStringLiteral("Muravelt"));
    QVERIFY(report.text.contains(QStringLiteral("Muravelt.txt")));
    QVERIFY(editor_->isVisible());
    // The editor stays open and still shows the list, with the comment as its first row.
    QCOMPARE(Rows(Control<QListWidget>(editor_, "ListBox1")), (QStringList{"CMT=x", "DIR=C:\\a"}));
  }

  void cancelAndTheCloseBoxKeepEditsUnsaved() {
    WriteHostFile(medium_ + "/Muravelt.txt", "CMT=x\r\n");
    // Both Cancel (Button4) and the close box are tried. Each keystroke reaches FolderList.Comment
    // at once, while the file on the medium stays unchanged.
    for (bool closeBox : {false, true}) {
      Control<QAction>(forms_->Form1.get(), "N2")->trigger();
      QTest::keyClicks(Control<QLineEdit>(editor_, "Edit1"), QStringLiteral("y"));
      QCOMPARE(engine::FolderList.Comment, std::string("xy"));
      if (closeBox)
        ui_test::PressCloseBox(editor_);
      else
        Control<QPushButton>(editor_, "Button4")->click();
      QVERIFY(!editor_->isVisible());
      QCOMPARE(ReadHostFile(medium_ + "/Muravelt.txt"), std::string("CMT=x\r\n"));
      QCOMPARE(engine::FolderList.Comment, std::string("xy"));
    }
  }

  void commentTakesOnlyTextTheListFileCanHold() {
    Control<QAction>(forms_->Form1.get(), "N2")->trigger();
    auto* comment = Control<QLineEdit>(editor_, "Edit1");
    // The emoji has no CP932 form, so it is dropped from the field. The comment is held as CP932
    // bytes.
    ui_test::Type(comment, QStringLiteral("写🙂真"));
    QCOMPARE(comment->text(), QStringLiteral("写真"));
    QCOMPARE(engine::FolderList.Comment, Cp932("写真"));
  }

  void treeListsNeitherHiddenNorSystemFolders() {
    // Where the attribute cannot be set, there is nothing to test.
    if (!drives_->env()->FileSetAttr("C:\\Work\\Hidden", platform::faDirectory | platform::faHidden))
      QSKIP("this file system keeps no DOS attributes");
    // Even from a listing that ignores the mask.
    env_->ignoreListingMask = true;
    auto* tree = Control<ui::DirectoryListBox>(forms_->Form4, "DirListBox");
    tree->SetDirectory("C:\\Work");
    // Hidden is missing, even though the listing returned it.
    QCOMPARE(Rows(tree), (QStringList{"C:\\", "Work", "Data"}));
  }

  // The list then shows the new drive, the tree stays, OK gives its folder.
  void driveNotReadyIsAnInputOutputError() {
    // The drive letter is mapped, then its folder is removed, so reading x: fails.
    const std::string gone = MapDrive('x');
    std::filesystem::remove(gone);
    ui::Forms forms;
    Shown report;
    InPicker([&report](QWidget* picker) {
      AnswerMessage(QStringLiteral("OK"), &report);
      auto* drive = Control<ui::DriveComboBox>(picker, "DirCombo");
      drive->setFocus();
      // End selects the last drive in the list, which is x:.
      QTest::keyClick(drive, Qt::Key_End);
      QCOMPARE(drive->Drive(), 'x');
      Control<QPushButton>(picker, "Button1")->click();
    });
    filesub::SetBackupDrive("e:");
    forms.Form3->show();
    Control<QPushButton>(forms.Form3, "Button1")->click();

    QCOMPARE(report.title, QStringLiteral("Muravelt"));
    QCOMPARE(report.text, QStringLiteral("I/O ｴﾗｰ (21)"));
    // The tree stays at C:\prog, so OK adds that folder.
    QCOMPARE(FolderListLines(), QStringList{"DIR=C:\\prog"});
  }

 private:
  QWidget* editor_ = nullptr;
};

MURAVELT_UI_TEST_MAIN(EditorTest)
#include "editor_test.moc"
