// The program entry: the application, its six windows and the event loop.
#include <csignal>

#include "desktop/desktop_notice.h"
#include "desktop/eject_medium.h"
#include "platform/dialogs.h"
#include "platform/env.h"
#include "platform/errors.h"
#include "ui/qt/application.h"
#include "ui/qt/forms.h"
#include "ui/qt/muravelt_1.h"
#include "ui/qt/platform_hooks.h"
#include "ui/qt/tray_icon.h"

int main(int argc, char** argv) {
  // A file over the process's size limit fails its write (EFBIG), which the
  // run reports, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  ui::MuraveltApplication app(argc, argv);
  ui::InstallDialogHooks();

  platform::Env* systemEnv = nullptr;
  try {
    systemEnv = platform::Env::Default();
  } catch (const platform::PlatformError& error) {
    // A malformed drive table: nothing can work without drives.
    platform::ShowErrorReport(error);
    return 1;
  }
  ui::WindowBeepEnv env(systemEnv);
  platform::Env::SetDefault(&env);

  ui::Forms forms;
  QObject::connect(forms.Form1.get(), &ui::TForm1::Closed, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  ui::TrayIcon::Desktop desktop;
  desktop.eject = [](char letter) {
    const desktop::EjectOutcome outcome = desktop::EjectMedium(platform::Env::Default(), letter);
    return ui::flows::TraySide::Ejected{outcome.ok, outcome.reason};
  };
  desktop.notice = [](const ui::flows::NoticeText& text) {
    return desktop::ShowDesktopNotice(text.title, text.body);
  };
  ui::TrayIcon tray(forms, desktop, true);
  forms.Form1->show();
  return app.exec();
}
