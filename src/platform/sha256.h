// SHA-256 of a byte string, for what must tell contents apart even when
// someone crafts one to look like another (a plain hash would let them).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The digest as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace platform
