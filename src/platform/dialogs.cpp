/*
 * Routes message dialogs and error reports through two process-wide hooks, and writes the text to
 * standard error as UTF-8 when no hook is set. Each hook sits in a function-local static, and each
 * Set call swaps it, returning the old one. MessageDlg puts the kind's title before the text.
 * ShowErrorReport runs the exception text through ErrorReportText first.
 */
#include "platform/dialogs.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "platform/cp932.h"

namespace platform {

namespace {

// Built on first call, so a hook installed during another file's static initialization finds it
// already constructed.
MessageDialogHook& DialogHook() {
  static MessageDialogHook hook;
  return hook;
}

ErrorReportHook& ReportHook() {
  static ErrorReportHook hook;
  return hook;
}

const char* TitleOf(DialogKind kind) {
  switch (kind) {
    case DialogKind::Warning: return "警告";
    case DialogKind::Error: return "ｴﾗｰ";
    case DialogKind::Information: return "情報";
  }
  // Reached only for a value outside the enum.
  return "";
}

void WriteStderr(const std::string& cp932Text) {
  std::string utf8 = cp932::ToUtf8Lossy(cp932Text);
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fputc('\n', stderr);
  // Flushed so the line shows at once, even when the process ends soon after.
  std::fflush(stderr);
}

}  // namespace

DialogResult MessageDlg(const std::string& textCp932, DialogKind kind,
                        DialogButtons buttons) {
  if (DialogHook()) return DialogHook()(kind, textCp932, buttons);
  WriteStderr(std::string(TitleOf(kind)) + ": " + textCp932);
  // With no one to ask, OkCancel also answers Ok.
  return DialogResult::Ok;
}

std::string ErrorReportText(const std::string& messageCp932) {
  if (messageCp932.empty()) return messageCp932;
  // A CP932 trailing byte is 0x40 or above, and every byte of 0x80 or
  // above sorts after "." too: comparing the last byte is enough.
  unsigned char last = static_cast<unsigned char>(messageCp932.back());
  // "Disk full" ends in 'l' (0x6C, above 0x2E) and becomes "Disk full."; "Failed!" ends in '!'
  // (0x21) and stays as it is.
  if (last > static_cast<unsigned char>('.')) return messageCp932 + ".";
  return messageCp932;
}

void ShowErrorReport(const std::exception& error) {
  std::string text = ErrorReportText(error.what());
  if (ReportHook()) {
    ReportHook()(text);
    return;
  }
  WriteStderr("Muravelt: " + text);
}

MessageDialogHook SetMessageDialogHook(MessageDialogHook hook) {
  // An empty hook makes the test in MessageDlg fail, so output goes back to standard error.
  return std::exchange(DialogHook(), std::move(hook));
}

ErrorReportHook SetErrorReportHook(ErrorReportHook hook) {
  return std::exchange(ReportHook(), std::move(hook));
}

}  // namespace platform
