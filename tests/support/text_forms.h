// The two text forms a test handles: UTF-8 on the host side, CP932 inside
// the program.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// The bytes of a u8"" literal, which stay UTF-8 whatever the execution
// character set is.
std::string Utf8(const char8_t* text);

// The CP932 bytes of a UTF-8 text; throws std::invalid_argument where it
// has no CP932 form.
std::string Cp932(std::string_view utf8);

}  // namespace testing_support
