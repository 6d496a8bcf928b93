// Where a platform error raised by a window's handler is reported: the
// error is shown by the platform's error report, only that handler ends,
// and the program goes on with the next event. Every handler a toolkit
// calls that can raise a platform::PlatformError runs through Guard.
#pragma once

#include <functional>

namespace ui {

// Runs body. A platform::PlatformError leaving it is shown by the error
// report; returns false then, so that a close handler can keep the window.
bool Guard(const std::function<void()>& body);

}  // namespace ui
