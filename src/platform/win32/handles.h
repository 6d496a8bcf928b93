// The handles this layer gives out: small numbers above 0 for the Win32
// handles of open files, shared by every Win32 Env of the process. Safe to
// call from several threads at once.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::win32 {

struct HeldFile {
  void* handle = nullptr;  // the Win32 HANDLE
  char letter = 0;         // its drive, lower case: how its times are kept
};

std::int32_t AddHandle(const HeldFile& file);
// A copy, so that another thread's AddHandle may grow the table; none for
// a number this layer did not give out or has closed.
std::optional<HeldFile> FindHandle(std::int32_t handle);
void RemoveHandle(std::int32_t handle);

}  // namespace platform::win32
