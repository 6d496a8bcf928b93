// The program entry: the application, its six windows and the event loop.
#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "FileSub/FileSub.h"
#include "desktop/desktop_notice.h"
#include "desktop/eject_medium.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/env.h"
#include "platform/errors.h"
#include "ui/qt/application.h"
#include "ui/qt/forms.h"
#include "ui/qt/muravelt_1.h"
#include "ui/qt/platform_hooks.h"
#include "ui/qt/tray_icon.h"

namespace {

void WriteToTerminal(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// A set-up the windows cannot start with: its reason on standard error, in
// the terminal's UTF-8, and in the error dialog; the status says it failed.
int StartFailed(const std::exception& error) {
  const std::string text = platform::ErrorReportText(error.what());
  WriteToTerminal("Muravelt: " + platform::cp932::ToUtf8Lossy(text));
  platform::MessageDlg(text, platform::DialogKind::Error, platform::DialogButtons::Ok);
  return EXIT_FAILURE;
}

QtMessageHandler qtHandler = nullptr;

// While the application is made: a window system that cannot be reached is
// told and ends the program with a failed status, not with an abort and a
// core dump. Qt's texts are UTF-8 already.
void StartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg && qtHandler) {
    qtHandler(type, context, message);
    return;
  }
  WriteToTerminal("Muravelt: " + message.toStdString());
  if (type == QtFatalMsg) std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char** argv) {
  // A file over the process's size limit fails its write (EFBIG), which the
  // run reports, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  qtHandler = qInstallMessageHandler(&StartMessage);
  ui::MuraveltApplication app(argc, argv);
  qInstallMessageHandler(qtHandler);
  ui::InstallDialogHooks();

  platform::Env* systemEnv = nullptr;
  try {
    // A malformed drive table: nothing can work without drives.
    systemEnv = platform::Env::Default();
    // Every file of the program is in its folder: one that no drive holds
    // leaves the windows nothing to read or keep.
    filesub::ExeFolder();
  } catch (const platform::PlatformError& error) {
    return StartFailed(error);
  }
  ui::WindowBeepEnv env(systemEnv);
  platform::Env::SetDefault(&env);

  // Until the event loop runs; from then on each handler reports its own
  // errors and the program goes on (ui/qt/guarded.h).
  try {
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
  } catch (const std::exception& error) {
    return StartFailed(error);
  }
}
