// The program entry: the windows and the event loop.
#include <windows.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "FileSub/FileSub.h"
#include "desktop/eject_medium.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/env.h"
#include "platform/errors.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/form_window.h"
#include "ui/win32/forms.h"
#include "ui/win32/message_dialog.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/tray_icon.h"

namespace {

// Standard error as a console shows it, whatever its code page; a pipe or
// a file gets UTF-8. A program started from the desktop has none.
void WriteToTerminal(const std::string& utf8) {
  HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return;
  const std::string line = utf8 + "\r\n";
  DWORD mode = 0;
  std::wstring wide;
  DWORD done = 0;
  if (GetConsoleMode(stream, &mode) && platform::win32::Utf8ToWide(line, &wide)) {
    WriteConsoleW(stream, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr);
    return;
  }
  WriteFile(stream, line.data(), static_cast<DWORD>(line.size()), &done, nullptr);
}

// A set-up the windows cannot start with: its reason on standard error and
// in the error dialog; the status says it failed.
int StartFailed(const std::exception& error) {
  const std::string text = platform::ErrorReportText(error.what());
  WriteToTerminal("Muravelt: " + platform::cp932::ToUtf8Lossy(text));
  platform::MessageDlg(text, platform::DialogKind::Error, platform::DialogButtons::Ok);
  return EXIT_FAILURE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  ui::win32::InstallDialogHooks();
  try {
    platform::Env::Default();
    // Every file of the program is in its folder: one that no drive holds
    // leaves the windows nothing to read or keep.
    filesub::ExeFolder();
  } catch (const platform::PlatformError& error) {
    return StartFailed(error);
  }
  // Until the message loop runs; from then on each handler reports its own
  // errors and the program goes on (ui/common/guard.h).
  try {
    ui::win32::Forms forms;
    ui::win32::TrayIcon tray(forms, [](char letter) {
      const desktop::EjectOutcome outcome = desktop::EjectMedium(platform::Env::Default(), letter);
      return ui::flows::TraySide::Ejected{outcome.ok, outcome.reason};
    });
    forms.Form1->Show();
    ui::win32::RunMessagesUntil([] { return false; });
  } catch (const std::exception& error) {
    return StartFailed(error);
  }
  return 0;
}
