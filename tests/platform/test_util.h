// Small helpers of the platform tests.
#pragma once

#include <string>

namespace platform_test {

// A UTF-8 host text from a u8"" literal (the other literals are CP932).
inline std::string U8(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

}  // namespace platform_test
