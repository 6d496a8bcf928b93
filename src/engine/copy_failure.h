// What keeps a copy from being put in place, with the error code of the
// call that failed (0 where no call did, as for Changed).
#pragma once

namespace engine {

struct CopyFailure {
  enum Kind { None, Read, Changed, SetDate, SetAttr, TooLarge, Write };
  Kind kind = None;
  int error = 0;

  explicit operator bool() const { return kind != None; }
};

}  // namespace engine
