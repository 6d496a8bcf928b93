// The message dialog and the error report, as replaceable hooks.
//
// Each front end installs its own at start: the Qt windows their message
// box (ui/qt/platform_hooks.h), the Win32 windows theirs
// (ui/win32/message_dialog.h), muravelt-cli a line on standard error
// (cli/terminal_text.h). Without a hook the text goes to standard error
// (UTF-8) and the answer is OK.
#pragma once

#include <functional>
#include <string>

namespace platform {

class PlatformError;

enum class DialogKind { Warning, Error, Information };  // "警告", "ｴﾗｰ", "情報"
enum class DialogButtons { Ok, OkCancel };              // "OK" / "OK" "ｷｬﾝｾﾙ"
enum class DialogResult { Ok, Cancel };

using MessageDialogHook = std::function<DialogResult(
    DialogKind, const std::string& textCp932, DialogButtons)>;
using ErrorReportHook = std::function<void(const std::string& textCp932)>;

// Shows a modal message dialog and returns the answer.
DialogResult MessageDlg(const std::string& textCp932, DialogKind kind,
                        DialogButtons buttons);

// Shows the error report of an error that stopped an event handler, a
// command or the start: the error's text with "." appended when its last
// character sorts after ".".
void ShowErrorReport(const std::exception& error);

// The text ShowErrorReport shows for a CP932 message.
std::string ErrorReportText(const std::string& messageCp932);

// Install hooks; an empty function restores the default. Return the
// previous hook.
MessageDialogHook SetMessageDialogHook(MessageDialogHook hook);
ErrorReportHook SetErrorReportHook(ErrorReportHook hook);

}  // namespace platform
