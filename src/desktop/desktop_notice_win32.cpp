#include "desktop/desktop_notice.h"

namespace desktop {

// The windows show their own (the tray's balloon).
bool ShowDesktopNotice(const std::string&, const std::string&) { return false; }

}  // namespace desktop
