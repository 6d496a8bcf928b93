// "バックアップ" over a list this PC does not trust yet: the question, its
// two answers, and a trusted list that runs at once.
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <filesystem>

#include "engine/folder_list.h"
#include "engine/trusted_lists.h"
#include "temp_drives.h"
#include "text_forms.h"
#include "ui/qt/forms.h"
#include "ui/qt/muravelt_1.h"
#include "ui_test_support.h"
#include "window_fixture.h"

using testing_support::Cp932;
using testing_support::WriteHostFile;
using ui_test::AnswerModal;
using ui_test::Control;

namespace {

// The exact question expected for the list written in init: the CMT comment, then each DIR folder
// on its own line with a full-width space indent, in file order.
const QString kQuestion = QStringLiteral(
    "このメディアのバックアップ対象のフォルダ指定は、このパソコンでは まだ確認されていません。\n"
    "コメント：写真\n"
    "　フォルダ：C:\\src\n"
    "　フォルダ：C:\\doc\n"
    "これらのフォルダを このメディアへ バックアップしますか。？");

struct Question {
  bool asked = false;
  QString title, text, ok, cancel;
};

// Answers the question with button; after OK, closes the backup window
// once it has run.
void AnswerQuestionAndRun(const QString& button, Question* question, bool* ran) {
  // Captured by value, because the answer runs later from the polling timer, after this function
  // has returned.
  AnswerModal([=](QWidget* modal) {
    // Records the question's title, text and both captions before clicking, so the test can check
    // them once Button1's click returns.
    if (modal->objectName() == QStringLiteral("MessageDialog")) {
      *question = {true, modal->windowTitle(), Control<QLabel>(modal, "Text")->text(),
                   Control<QPushButton>(modal, "OK")->text(),
                   Control<QPushButton>(modal, "Cancel")->text()};
      // The button is found by its object name "OK" or "Cancel", not by its caption.
      Control<QPushButton>(modal, button.toLatin1().constData())->click();
      return button != QStringLiteral("OK");  // else on to the backup window
    }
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

class TrustQuestionTest : public ui_test::WindowFixture {
  Q_OBJECT

 private slots:
  void init() {
    engine::FolderList = {};  // the program's one list outlives a test
    SetUpDrives();
    WriteHostFile(drives_->Host('c', "src/a.txt"), "a");
    WriteHostFile(drives_->Host('c', "doc/b.txt"), "b");
    // The list file is stored in CP932, so the Japanese comment is encoded before writing.
    WriteHostFile(medium_ + "/Muravelt.txt", Cp932("CMT=写真\r\nDIR=C:\\src\r\nDIR=C:\\doc\r\n"));
    WriteChosenDrive('e');
    OpenForms();
    forms_->Form1->show();
  }
  void cleanup() { TearDown(); }

  void newListAsksBeforeItRuns_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("runs");
    QTest::newRow("OK") << "OK" << true;
    // The row is named after the caption the user sees, while the answer uses the button's object
    // name.
    QTest::newRow("ｷｬﾝｾﾙ") << "Cancel" << false;
  }
  void newListAsksBeforeItRuns() {
    QFETCH(QString, answer);
    QFETCH(bool, runs);
    Question question;
    bool ran = false;
    AnswerQuestionAndRun(answer, &question, &ran);
    Control<QPushButton>(forms_->Form1.get(), "Button1")->click();

    QVERIFY(question.asked);
    QCOMPARE(question.title, QStringLiteral("警告"));
    QCOMPARE(question.text, kQuestion);
    QCOMPARE(question.ok, QStringLiteral("OK"));
    QCOMPARE(question.cancel, QStringLiteral("ｷｬﾝｾﾙ"));
    // Asking the question sounds at least one beep.
    QCOMPARE(env_->beeps >= 1, true);
    QCOMPARE(ran, runs);
    QCOMPARE(std::filesystem::exists(medium_ + "/src/a.txt"), runs);
    QCOMPARE(std::filesystem::exists(medium_ + "/doc/b.txt"), runs);
    engine::FolderListData list;
    // Trust is checked on a freshly loaded list: answering OK stores it, Cancel does not.
    QVERIFY(engine::LoadFolderList(env_.get(), "e:", list));
    QCOMPARE(engine::IsListTrusted(env_.get(), "e:", list), runs);
    // A list turned down is not the program's list either.
    QCOMPARE(engine::FolderList.Comment == Cp932("写真"), runs);
  }

  void trustedListRunsWithoutAQuestion() {
    engine::TrustSavedList(env_.get(), "e:");
    Question question;
    bool ran = false;
    // Cancel would stop the run if a question appeared, so a run together with no recorded
    // question shows that none was asked.
    AnswerQuestionAndRun(QStringLiteral("Cancel"), &question, &ran);
    Control<QPushButton>(forms_->Form1.get(), "Button1")->click();
    QVERIFY(ran);
    QVERIFY(!question.asked);
    QVERIFY(std::filesystem::exists(medium_ + "/src/a.txt"));
  }
};

MURAVELT_UI_TEST_MAIN(TrustQuestionTest)
#include "trust_question_test.moc"
