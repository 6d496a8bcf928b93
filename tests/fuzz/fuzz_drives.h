// The drives of the harnesses that read files.
#pragma once

#include "temp_drives.h"

namespace fuzz {

// One private set of drives for the whole run: c: holds the executable,
// e: is the medium.
inline testing_support::TempDrives& Drives() {
  static testing_support::TempDrives* drives = [] {
    auto* made = new testing_support::TempDrives;
    made->Map('e');
    return made;
  }();
  return *drives;
}

}  // namespace fuzz
