// What keeps a copy from being put in place, with the error code of the
// call that failed (0 where no call did, as for Changed).
#pragma once

namespace engine {

struct CopyFailure {
  // Medium: the medium refused a write, of data or of a copy's time,
  // access or attributes (write-protected, failing, not ready, full); the
  // run stops. The others cost the entry alone.
  enum Kind { None, Open, Read, Changed, SetDate, SetAttr, Access, Create, Replace, TooLarge,
              Medium };
  Kind kind = None;
  int error = 0;

  explicit operator bool() const { return kind != None; }
};

}  // namespace engine
