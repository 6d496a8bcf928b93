/*
 * Routes the platform layer's beep, message dialog and error report box to their Qt versions. main
 * installs the dialog hooks right after the application is created.
 */
#include "ui/qt/platform_hooks.h"

#include <QApplication>

#include "ui/qt/message_dialog.h"

namespace ui {

void WindowBeepEnv::Beep() { QApplication::beep(); }

void InstallDialogHooks() {
  platform::SetMessageDialogHook(&ShowMessageDialog);
  platform::SetErrorReportHook(&ShowErrorReportBox);
}

}  // namespace ui
