// Where a platform error raised by a window's handler is reported.
//
// Qt does not let an exception unwind through its event dispatch, so every
// handler the toolkit calls that can raise a platform::PlatformError runs
// through Guard: the error is shown by the platform's error report there,
// only that handler ends, and the toolkit goes on with the next event.
#pragma once

#include <functional>

namespace ui {

// Runs body. A platform::PlatformError leaving it is shown by the error
// report; returns false then, so that a close handler can keep the window.
bool Guard(const std::function<void()>& body);

// A slot for connect() that runs (object->*handler)(args...) under Guard.
template <typename Object, typename... Args>
auto Guarded(Object* object, void (Object::*handler)(Args...)) {
  return [object, handler](Args... args) { Guard([&] { (object->*handler)(args...); }); };
}

}  // namespace ui
