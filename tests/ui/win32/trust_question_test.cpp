// "バックアップ" over a list this PC does not trust yet: the question, its
// two answers, and a trusted list that runs at once.
#include "engine/folder_list.h"
#include "engine/trusted_lists.h"
#include "ui/win32/backup_exec.h"
#include "ui/win32/message_dialog.h"
#include "ui/win32/muravelt_1.h"
#include "win32_window_fixture.h"

namespace ui_test {
namespace {

using testing_support::WriteHostFile;

constexpr char kQuestion[] =
    "このメディアのバックアップ対象のフォルダ指定は、このパソコンでは まだ確認されていません。\n"
    "コメント：写真\n"
    "　フォルダ：C:\\Data\n"
    "　フォルダ：C:\\Letters\n"
    "これらのフォルダを このメディアへ バックアップしますか。？";

struct Question {
  bool asked = false;
  std::string title, text, ok, cancel;
};

class TrustQuestionTest : public Win32WindowFixture {
 protected:
  void SetUp() override {
    Win32WindowFixture::SetUp();
    engine::FolderList = {};  // the program's one list outlives a test
    WriteHostFile(drives_->Host('c', "Data/a.txt"), "a");
    WriteHostFile(drives_->Host('c', "Letters/b.txt"), "b");
    WriteHostFile(medium_ + "/Muravelt.txt", "CMT=写真\r\nDIR=C:\\Data\r\nDIR=C:\\Letters\r\n");
    WriteChosenDrive('e');
    OpenForms();
    forms_->Form1->Show();
  }

  // Presses "バックアップ" and answers the question with button; after OK,
  // closes the backup window once it has run. Returns whether it ran.
  bool Backup(const std::string& button, Question* question) {
    bool ran = false;
    ui::win32::TForm5* form5 = forms_->Form5.get();
    AnswerModal([&, form5](FormWindow& form) {
      if (dynamic_cast<ui::win32::MessageDialog*>(&form)) {
        *question = {true, Text(form.Handle()), Text(Control(form, "Text")),
                     Text(Control(form, "OK")), Text(Control(form, "Cancel"))};
        Click(Control(form, button));
        return button != "OK";  // else on to the backup window
      }
      if (&form != form5 || form5->Running() || form5->StatusText() != "コピー終了") return false;
      ran = true;
      Click(Control(form, "Button1"));
      return true;
    });
    Click(Control(*forms_->Form1, "Button1"));
    return ran;
  }

  bool Trusted() {
    engine::FolderListData list;
    return engine::LoadFolderList(env_.get(), "e:", list) &&
           engine::IsListTrusted(env_.get(), "e:", list);
  }
};

TEST_F(TrustQuestionTest, NewListAsksBeforeItRuns) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "ｷｬﾝｾﾙ");
    Question question;
    EXPECT_EQ(Backup(ok ? "OK" : "Cancel", &question), ok);
    EXPECT_TRUE(question.asked);
    EXPECT_EQ(question.title, "警告");
    EXPECT_EQ(question.text, kQuestion);
    EXPECT_EQ(question.ok, "OK");
    EXPECT_EQ(question.cancel, "ｷｬﾝｾﾙ");
    EXPECT_GE(env_->beeps, 1);
    EXPECT_EQ(GetFileAttributesW(L"E:\\Data\\a.txt") != INVALID_FILE_ATTRIBUTES, ok);
    EXPECT_EQ(GetFileAttributesW(L"E:\\Letters\\b.txt") != INVALID_FILE_ATTRIBUTES, ok);
    EXPECT_EQ(Trusted(), ok);
    // A list turned down is not the program's list either.
    EXPECT_EQ(engine::FolderList.Comment == "写真", ok);
  }
}

TEST_F(TrustQuestionTest, TrustedListRunsWithoutAQuestion) {
  engine::TrustSavedList(env_.get(), "e:");
  Question question;
  EXPECT_TRUE(Backup("Cancel", &question));
  EXPECT_FALSE(question.asked);
  EXPECT_NE(GetFileAttributesW(L"E:\\Data\\a.txt"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace ui_test
