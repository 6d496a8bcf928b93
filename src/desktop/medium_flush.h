// The first step of an eject on every system: the drive found, refused when
// it is none to take out, and what was written to it put on its medium.
#pragma once

#include <optional>
#include <string>

#include "platform/env.h"

namespace desktop {

// Empty when the drive of letter has a medium and took the flush, with
// *mountPoint its mount point (CP932); else why it cannot be ejected
// (CP932). A fixed disk and the drive that holds the program's folder (its
// settings and log would go with it) are refused before anything is asked
// of the system, as is a drive without a medium.
std::string FlushForEject(platform::Env* env, char letter, std::optional<std::string>* mountPoint);

}  // namespace desktop
