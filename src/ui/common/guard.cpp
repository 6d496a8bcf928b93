/*
 * Runs a handler body, shows any platform::PlatformError it throws, and returns false; other
 * exceptions pass on.
 */
#include "ui/common/guard.h"

#include "platform/dialogs.h"
#include "platform/errors.h"

namespace ui {

bool Guard(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const platform::PlatformError& error) {
    platform::ShowErrorReport(error);
    return false;
  }
}

}  // namespace ui
