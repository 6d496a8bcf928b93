#include "platform/errors.h"

#include <gtest/gtest.h>

#include "platform/dialogs.h"

namespace platform {
namespace {

TEST(Errors, InOutTexts) {
  EXPECT_EQ(InOutErrorText(2), "ﾌｧｲﾙが見つかりません");
  EXPECT_EQ(InOutErrorText(3), "不正なﾌｧｲﾙ名です");
  EXPECT_EQ(InOutErrorText(4), "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます");
  EXPECT_EQ(InOutErrorText(5), "ﾌｧｲﾙへのｱｸｾｽが拒否されました");
  EXPECT_EQ(InOutErrorText(100), "ﾌｧｲﾙの末尾以降を読み込みました");
  EXPECT_EQ(InOutErrorText(101), "ﾃﾞｨｽｸがいっぱいです");
  EXPECT_EQ(InOutErrorText(106), "入力値が数値ではありません");
  EXPECT_EQ(InOutErrorText(32), "I/O ｴﾗｰ (32)");
  EXPECT_EQ(InOutErrorText(103), "I/O ｴﾗｰ (103)");
}

TEST(Errors, InOutErrorCarriesCode) {
  try {
    CheckInOutResult(21);
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), 21);
    EXPECT_STREQ(e.what(), "I/O ｴﾗｰ (21)");
  }
  EXPECT_NO_THROW(CheckInOutResult(0));
}

TEST(Errors, FileErrorsNameTheFileAndEndWithTheReason) {
  EFCreateError c("E:\\Muravelt.txt", 112);
  EXPECT_STREQ(c.what(), "ファイル E:\\Muravelt.txt を作成できません (ﾃﾞｨｽｸがいっぱいです)");
  EFOpenError o("E:\\Muravelt.txt", 32);
  std::string text = o.what();
  EXPECT_NE(text.find("E:\\Muravelt.txt"), std::string::npos);
  EXPECT_EQ(text.back(), ')');
  EXPECT_EQ(ErrorReportText(text), text);  // no "." after ")"
}

TEST(Errors, ListError) {
  EXPECT_STREQ(EListError(5).what(), "リストのインデックスが範囲を超えています (5)");
}

TEST(Dialogs, ErrorReportTextAppendsAPeriodAfterLaterCharacters) {
  EXPECT_EQ(ErrorReportText("abc"), "abc.");
  EXPECT_EQ(ErrorReportText("ﾃﾞｨｽｸがいっぱいです"), "ﾃﾞｨｽｸがいっぱいです.");
  EXPECT_EQ(ErrorReportText("ﾌｧｲﾙ"), "ﾌｧｲﾙ.");
  EXPECT_EQ(ErrorReportText("(5)"), "(5)");
  EXPECT_EQ(ErrorReportText("done."), "done.");
  EXPECT_EQ(ErrorReportText("a-"), "a-");  // "-" sorts before "."
  EXPECT_EQ(ErrorReportText("a/"), "a/.");
  EXPECT_EQ(ErrorReportText(""), "");
}

TEST(Dialogs, HooksReplaceTheDefaults) {
  std::string seen;
  DialogKind seenKind{};
  auto oldDialog = SetMessageDialogHook(
      [&](DialogKind kind, const std::string& text, DialogButtons) {
        seen = text;
        seenKind = kind;
        return DialogResult::Cancel;
      });
  EXPECT_EQ(MessageDlg("確認", DialogKind::Warning, DialogButtons::OkCancel), DialogResult::Cancel);
  EXPECT_EQ(seen, "確認");
  EXPECT_EQ(seenKind, DialogKind::Warning);
  SetMessageDialogHook(oldDialog);
  // The default answers OK.
  EXPECT_EQ(MessageDlg("default", DialogKind::Information, DialogButtons::OkCancel), DialogResult::Ok);

  std::string report;
  auto oldReport = SetErrorReportHook([&](const std::string& text) { report = text; });
  ShowErrorReport(EInOutError(101));
  EXPECT_EQ(report, "ﾃﾞｨｽｸがいっぱいです.");
  ShowErrorReport(EFCreateError("E:\\x", 5));
  EXPECT_EQ(report.back(), ')');
  SetErrorReportHook(oldReport);
}

}  // namespace
}  // namespace platform
