// The handles this layer gives out: small numbers above 0 for the Win32
// handles of open files, shared by every Win32 Env of the process.
#pragma once

#include <cstdint>

namespace platform::win32 {

struct HeldFile {
  void* handle = nullptr;  // the Win32 HANDLE
  char letter = 0;         // its drive, lower case: how its times are kept
};

std::int32_t AddHandle(const HeldFile& file);
// Null for a number this layer did not give out or has closed.
const HeldFile* FindHandle(std::int32_t handle);
void RemoveHandle(std::int32_t handle);

}  // namespace platform::win32
