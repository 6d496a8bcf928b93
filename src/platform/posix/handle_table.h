// The file descriptors the Linux Env gave out as handles. Shared by every
// PosixEnv of the process, so that a handle opened through one closes
// through another.
#pragma once

#include <cstdint>

namespace platform::posix {

bool IsOurHandle(std::int32_t handle);
void AddHandle(int fd);
void RemoveHandle(int fd);

// Handles must be above 0: an fd 0 (stdin was closed) is moved up, and
// /dev/null fills slot 0 for good. Returns the fd to use, -1 when none.
int AboveZero(int fd);

}  // namespace platform::posix
