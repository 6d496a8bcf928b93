// The logical drives: kinds, labels, network names and free space.
#pragma once

#include <memory>
#include <vector>

#include "platform/env.h"

namespace platform::win32 {

std::vector<DriveInfo> ListDrives();
DriveKind DriveKindOf(char letter);
bool QueryDiskSpace(char letter, DiskSpace* space);
// FlushFileBuffers of the volume, which takes the volume opened for
// writing: an administrator's right. Refused (access denied) or not to be
// flushed (invalid function: Wine's folder drives), it fails with 50.
bool FlushVolume(char letter);
// "~mvlock.tmp" in the drive's root, opened with no sharing and deleted
// when closed; 108 when another open holds it.
std::unique_ptr<DriveLock> LockDrive(char letter);

}  // namespace platform::win32
