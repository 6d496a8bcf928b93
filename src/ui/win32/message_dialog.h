// The platform's message dialog and error report box as a small window of
// our own: the system's message box shows its own button texts.
//
// Answers: "OK" is the default button; Escape and the close box answer
// "ｷｬﾝｾﾙ" when there is one, otherwise "OK".
#pragma once

#include <string>

#include "platform/dialogs.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

class MessageDialog : public FormWindow {
 public:
  MessageDialog(const char* titleCp932, const wchar_t* icon, const std::string& textCp932,
                platform::DialogButtons buttons);

  // Runs the dialog modally, centred on the screen.
  platform::DialogResult Ask();

 protected:
  bool FormClose() override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Answer(platform::DialogResult result);

  platform::DialogButtons buttons_;
  platform::DialogResult result_ = platform::DialogResult::Cancel;
};

// The hook bodies.
platform::DialogResult ShowMessageDialog(platform::DialogKind kind, const std::string& textCp932,
                                         platform::DialogButtons buttons);
void ShowErrorReportBox(const std::string& textCp932);
// Installs them as the platform's hooks.
void InstallDialogHooks();

}  // namespace ui::win32
