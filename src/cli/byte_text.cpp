/*
 * Formats counts for people to read: byte counts in powers of 1000 with one decimal, plain numbers
 * with a comma between groups of three, and counts followed by a singular or plural word.
 */
#include "cli/byte_text.h"

#include <cstdio>

namespace cli {

std::string ByteCountText(std::uint64_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  static constexpr const char* kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
  double value = static_cast<double>(bytes) / 1000;
  int unit = 0;
  // 999.95 rather than 1000 keeps "1000.0 kB" from appearing: 999,960 bytes is 999.96, which moves
  // on to 0.99996 and prints as "1.0 MB". EB is the last unit, which the largest 64-bit count
  // fits.
  while (value >= 999.95 && unit + 1 < static_cast<int>(std::size(kUnits))) {
    value /= 1000;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

std::string GroupedNumber(std::uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose remaining count is a multiple of three: 1234567 becomes
    // "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string Counted(std::uint64_t count, const char* one, const char* many) {
  return GroupedNumber(count) + " " + (count == 1 ? one : many);
}

}  // namespace cli
