// The file descriptors the Linux Env gave out as handles. Shared by every
// PosixEnv of the process, so that a handle opened through one closes
// through another. Safe to call from several threads at once; a lookup
// takes no lock, since every read and write of a copy makes one.
#pragma once

#include <cstdint>

namespace platform::posix {

bool IsOurHandle(std::int32_t handle);
void AddHandle(int fd);
void RemoveHandle(int fd);

// A small number the Env keeps with a handle of its own (0 to 127), 0
// until set and again once the handle is removed.
void SetHandleTag(int fd, unsigned char tag);
unsigned char HandleTag(std::int32_t handle);

// Handles must be above 0: an fd 0 (stdin was closed) is moved up, and
// /dev/null fills slot 0 for good. Returns the fd to use, -1 when none.
int AboveZero(int fd);

}  // namespace platform::posix
