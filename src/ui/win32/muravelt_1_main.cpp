// The program entry: the windows and the event loop.
#include <windows.h>

#include "desktop/eject_medium.h"
#include "platform/env.h"
#include "platform/errors.h"
#include "ui/win32/form_window.h"
#include "ui/win32/forms.h"
#include "ui/win32/message_dialog.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/tray_icon.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  ui::win32::InstallDialogHooks();
  try {
    platform::Env::Default();
  } catch (const platform::PlatformError& error) {
    platform::ShowErrorReport(error);
    return 1;
  }
  ui::win32::Forms forms;
  ui::win32::TrayIcon tray(forms, [](char letter) {
    const desktop::EjectOutcome outcome = desktop::EjectMedium(platform::Env::Default(), letter);
    return ui::flows::TraySide::Ejected{outcome.ok, outcome.reason};
  });
  forms.Form1->Show();
  ui::win32::RunMessagesUntil([] { return false; });
  return 0;
}
