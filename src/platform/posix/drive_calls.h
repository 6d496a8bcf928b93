// The calls of the Linux Env on a drive as a whole, made on a descriptor
// of the drive's folder. Each leaves its error in errors when it fails; a
// folder that cannot be opened is a drive that is not ready (21).
#pragma once

#include "platform/posix/error_state.h"
#include "platform/posix/posix_env.h"

namespace platform::posix {

// syncfs() of the file system that holds the drive's folder.
bool FlushDriveFolder(const DriveMapping& drive, ErrorState& errors);

}  // namespace platform::posix
