// The calls of the Linux Env on a drive as a whole, made on a descriptor
// of the drive's folder. Each leaves its error in errors when it fails; a
// folder that cannot be opened is a drive that is not ready (21).
#pragma once

#include <memory>

#include "platform/posix/error_state.h"
#include "platform/posix/posix_env.h"

namespace platform::posix {

// syncfs() of the file system that holds the drive's folder.
bool FlushDriveFolder(const DriveMapping& drive, ErrorState& errors);
// A whole-file flock() of the drive's folder, non-blocking: 108 when
// another open holds it. Where the file system refuses the lock for
// another reason (NFS asks a folder open for writing), the lock holds none.
std::unique_ptr<DriveLock> LockDriveFolder(const DriveMapping& drive, ErrorState& errors);

}  // namespace platform::posix
