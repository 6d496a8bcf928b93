/*
 * Tests the error texts and exceptions of platform/errors.h and the hooks of platform/dialogs.h.
 * They cover which codes get words of their own and which fall back to showing their number, and
 * how file errors join the file name and the reason. They also check when ErrorReportText adds a
 * final period, and that the dialog and report hooks replace the defaults and are put back by
 * passing in the previous hook.
 */
#include "platform/errors.h"

#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/error_codes.h"
#ifndef _WIN32
#include "platform/posix/error_state.h"
#endif

namespace platform {
namespace {

TEST(Errors, InOutTexts) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {kErrFileNotFound, "ﾌｧｲﾙが見つかりません"},
      {kErrPathNotFound, "不正なﾌｧｲﾙ名です"},
      {kErrTooManyOpen, "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます"},
      {kErrAccessDenied, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
      {kIoReadPastEnd, "ﾌｧｲﾙの末尾以降を読み込みました"},
      {kIoDiskFull, "ﾃﾞｨｽｸがいっぱいです"},
      {kIoInvalidNumber, "入力値が数値ではありません"},
      // Codes without a text of their own show their number.
      {kErrSharingViolation, "I/O ｴﾗｰ (32)"},
      {kIoNotOpen, "I/O ｴﾗｰ (103)"},
  };
  // The code is streamed with a failure so the failing case can be identified.
  for (const auto& c : cases) EXPECT_EQ(InOutErrorText(c.code), c.text) << c.code;
}

TEST(Errors, InOutErrorCarriesCode) {
  try {
    CheckInOutResult(kErrNotReady);
    // Reached only if CheckInOutResult did not throw.
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), kErrNotReady);
    // kErrNotReady has no in/out text of its own, so the message shows its number.
    EXPECT_STREQ(e.what(), "I/O ｴﾗｰ (21)");
  }
  // A result of zero is success and throws nothing.
  EXPECT_NO_THROW(CheckInOutResult(0));
}

TEST(Errors, FileErrorsNameTheFileAndEndWithTheReason) {
  EFCreateError c("E:\\Muravelt.txt", kErrDiskFull);
  EXPECT_STREQ(c.what(), "ファイル E:\\Muravelt.txt を作成できません (ﾃﾞｨｽｸがいっぱいです)");
  EFOpenError o("E:\\Muravelt.txt", kErrSharingViolation);
  std::string text = o.what();
  EXPECT_NE(text.find("E:\\Muravelt.txt"), std::string::npos);
  EXPECT_EQ(text.back(), ')');
  // Text ending in ")" sorts before ".", so ErrorReportText returns it unchanged.
  EXPECT_EQ(ErrorReportText(text), text);  // no "." after ")"
}

// Fallback texts start with this prefix, so a code has words of its own exactly when its text does
// not.
bool HasItsOwnText(int code) { return !SystemErrorText(code).starts_with("ｴﾗｰ "); }

// Every code an Env reports reaches the user as words, never as a bare
// number.
TEST(Errors, EveryNamedSystemCodeHasAText) {
  for (int code : {kErrFileNotFound, kErrPathNotFound, kErrTooManyOpen, kErrAccessDenied,
                   kErrInvalidHandle, kErrNotSameDevice, kErrWriteProtect, kErrNotReady,
                   kErrGenFailure, kErrSharingViolation, kErrHandleDiskFull, kErrNotSupported,
                   kErrFileExists, kErrInvalidParameter, kErrDriveLocked, kErrDiskFull,
                   kErrInvalidName, kErrDirNotEmpty, kErrFilenameTooLong, kErrFileTooLarge,
                   kErrIoDevice, kErrCantResolveName})
    EXPECT_TRUE(HasItsOwnText(code)) << code << ": " << SystemErrorText(code);
}

#ifndef _WIN32
TEST(Errors, EveryCodeTheErrnoMappingGivesHasAText) {
  // Far beyond Linux's errno values; 0 and the unknown ones map too.
  for (int e = 0; e < 4096; ++e) {
    // Every errno in the range must map to a code with a text, including 0 and values Linux never
    // defines.
    const int code = posix::WindowsCodeOf(e);
    EXPECT_TRUE(HasItsOwnText(code)) << "errno " << e << " -> " << code << ": "
                                     << SystemErrorText(code);
  }
}
#else
TEST(Errors, ACodeOutsideTheTableGetsWindowsOwnText) {
  // ERROR_DEVICE_NOT_CONNECTED, as a pulled medium's handle may give.
  const std::string text = SystemErrorText(1167);
  EXPECT_TRUE(HasItsOwnText(1167)) << text;
  EXPECT_FALSE(text.empty());
  // A text that comes from the system must be one line without a final period, so it reads like
  // the table's texts.
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  EXPECT_NE(text.back(), '.');
}
#endif

TEST(Errors, ListError) {
  // The bad index is appended in parentheses.
  EXPECT_STREQ(EListError(5).what(), "リストのインデックスが範囲を超えています (5)");
}

TEST(Dialogs, ErrorReportTextAppendsAPeriodAfterLaterCharacters) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"abc", "abc."},
      {"ﾃﾞｨｽｸがいっぱいです", "ﾃﾞｨｽｸがいっぱいです."},
      {"ﾌｧｲﾙ", "ﾌｧｲﾙ."},
      {"(5)", "(5)"},
      {"done.", "done."},
      {"a-", "a-"},  // "-" sorts before "."
      {"a/", "a/."},
      {"", ""},
  };
  // A period is added only when the last byte sorts after "."; bytes of multibyte characters count
  // as later, and empty text stays empty.
  for (const auto& c : cases) EXPECT_EQ(ErrorReportText(c.text), c.shown) << c.text;
}

TEST(Dialogs, HooksReplaceTheDefaults) {
  std::string seen;
  DialogKind seenKind{};
  // The setter returns the previous hook so the test can restore it.
  auto oldDialog = SetMessageDialogHook(
      [&](DialogKind kind, const std::string& text, DialogButtons) {
        seen = text;
        seenKind = kind;
        // MessageDlg returns whatever the hook answers.
        return DialogResult::Cancel;
      });
  EXPECT_EQ(MessageDlg("確認", DialogKind::Warning, DialogButtons::OkCancel), DialogResult::Cancel);
  EXPECT_EQ(seen, "確認");
  EXPECT_EQ(seenKind, DialogKind::Warning);
  // Restored so that later calls, and later tests, get the default again.
  SetMessageDialogHook(oldDialog);
  // The default answers OK.
  EXPECT_EQ(MessageDlg("default", DialogKind::Information, DialogButtons::OkCancel), DialogResult::Ok);

  std::string report;
  auto oldReport = SetErrorReportHook([&](const std::string& text) { report = text; });
  ShowErrorReport(EInOutError(kIoDiskFull));
  // The report hook receives the text after ErrorReportText, so a period is added.
  EXPECT_EQ(report, "ﾃﾞｨｽｸがいっぱいです.");
  ShowErrorReport(EFCreateError("E:\\x", kErrAccessDenied));
  // A file error ends with the reason in parentheses, so no period is added.
  EXPECT_EQ(report.back(), ')');
  SetErrorReportHook(oldReport);
}

}  // namespace
}  // namespace platform
