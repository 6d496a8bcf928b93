// Connects the platform layer to the windows: its message dialog, its
// error report and its beep.
#pragma once

#include "platform/env.h"

namespace ui {

// The platform's Env with the beep sounded through the window system.
class WindowBeepEnv : public platform::EnvWrapper {
 public:
  using platform::EnvWrapper::EnvWrapper;
  void Beep() override;
};

// Installs the Qt message dialog and error report box as the platform's
// hooks.
void InstallDialogHooks();

}  // namespace ui
