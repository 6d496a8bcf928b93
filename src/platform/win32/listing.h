// Env::FindFirst on the find calls: the entries read whole, filtered by
// the mask and put in the order of env.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/env.h"

namespace platform::win32 {

std::unique_ptr<Listing> FindEntries(const std::string& pattern, std::int32_t mask);

}  // namespace platform::win32
