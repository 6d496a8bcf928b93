// A desktop notification through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus).
#pragma once

#include <string>

namespace desktop {

// Shows the notice; false when no session bus or no notification service
// answers (the caller then tells it another way). Windows has no such
// service: there it is always false.
bool ShowDesktopNotice(const std::string& titleUtf8, const std::string& bodyUtf8);

}  // namespace desktop
