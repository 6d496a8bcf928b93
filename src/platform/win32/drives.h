// The logical drives: kinds, labels, network names and free space.
#pragma once

#include <vector>

#include "platform/env.h"

namespace platform::win32 {

std::vector<DriveInfo> ListDrives();
DriveKind DriveKindOf(char letter);
bool QueryDiskSpace(char letter, DiskSpace* space);

}  // namespace platform::win32
