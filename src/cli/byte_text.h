// Byte counts, rates and counts as people read them.
#pragma once

#include <cstdint>
#include <string>

namespace cli {

// "512 bytes", "1.5 kB", "12.3 MB", "4.0 GB" (powers of 1000).
std::string ByteCountText(std::uint64_t bytes);
// "1,234,567"
std::string GroupedNumber(std::uint64_t number);
// "1 file", "1,234 files": the number grouped, then one or many.
std::string Counted(std::uint64_t count, const char* one, const char* many);

}  // namespace cli
