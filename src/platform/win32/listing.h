// Env::FindFirst on the find calls: the entries read whole, filtered by
// the mask and put in the order of env.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/env.h"

namespace platform::win32 {

std::unique_ptr<Listing> FindEntries(const std::string& pattern, std::int32_t mask);

// The call that reads a listing's next entry: FindNextFileW (a HANDLE and a
// WIN32_FIND_DATAW), false with the thread's last error set. Tests put a
// failing one in its place, as a failing disk fails; returns the previous.
using FindNextCall = int (*)(void* find, void* found);
FindNextCall SetFindNextCall(FindNextCall call);

}  // namespace platform::win32
