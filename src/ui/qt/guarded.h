// Qt does not let an exception unwind through its event dispatch: the
// handlers it calls are connected through Guarded (ui/common/guard.h).
#pragma once

#include "ui/common/guard.h"

namespace ui {

// A slot for connect() that runs (object->*handler)(args...) under Guard.
template <typename Object, typename... Args>
auto Guarded(Object* object, void (Object::*handler)(Args...)) {
  return [object, handler](Args... args) { Guard([&] { (object->*handler)(args...); }); };
}

}  // namespace ui
