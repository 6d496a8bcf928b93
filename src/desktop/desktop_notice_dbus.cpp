#include <systemd/sd-bus.h>

#include "desktop/desktop_notice.h"

namespace desktop {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// The service's own default time on screen.
constexpr int kDefaultTimeout = -1;

}  // namespace

bool ShowDesktopNotice(const std::string& titleUtf8, const std::string& bodyUtf8) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return false;
  sd_bus_error error{};  // SD_BUS_ERROR_NULL, without its C99 literal
  sd_bus_message* reply = nullptr;
  // app_name, replaces_id, app_icon, summary, body, actions, hints, timeout.
  const int called = sd_bus_call_method(bus, kService, kPath, kInterface, "Notify", &error,
                                        &reply, "susssasa{sv}i", "Muravelt", 0u, "",
                                        titleUtf8.c_str(), bodyUtf8.c_str(), 0, 0,
                                        kDefaultTimeout);
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_flush_close_unref(bus);
  return called >= 0;
}

}  // namespace desktop
