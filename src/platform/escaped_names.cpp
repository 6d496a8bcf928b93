/*
 * Writes and reads the marker-wrapped escapes. AppendCodePoint and AppendByte write the hex form,
 * and ReadEscape parses one back, taking only the digit counts the writers produce so that each
 * escape has a single spelling. FindMarker walks CP932 text character by character, so a second
 * byte is never mistaken for the start of a marker.
 */
#include "platform/escaped_names.h"

#include <array>
#include <string_view>

#include "platform/cp932.h"

namespace platform::escaped_names {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes exactly digits uppercase hex digits, most significant first and zero-padded: 0xE9 with 4
// digits gives "00E9".
void AppendHex(std::string& out, char32_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    out.push_back(kHexDigits[(value >> shift) & 0xF]);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Whether text starts with the two characters, in either case.
bool HasPrefix(std::string_view text, char first, char second) {
  // first and second must be given in upper case, since only the text is folded.
  return text.size() >= 2 && cp932::AsciiUpper(text[0]) == first &&
         cp932::AsciiUpper(text[1]) == second;
}

}  // namespace

bool EscapesAscii(char32_t c) {
  // Asked for every byte of every name a listing gives: a table.
  static constexpr auto kEscaped = [] {
    std::array<bool, 0x80> table{};
    // The loop starts at 1, so NUL is not in the table and EscapesAscii(0) is false.
    for (char32_t b = 1; b < 0x20; ++b) table[b] = true;
    table[0x7F] = true;
    for (const char b : std::string_view("\\:*?\"<>|")) table[static_cast<unsigned char>(b)] = true;
    return table;
  }();
  // The c < 0x80 test keeps the table index in range; no code point from 0x80 upward is escaped
  // here.
  return c < 0x80 && kEscaped[c];
}

void AppendCodePoint(std::string& out, char32_t c) {
  // Four digits at least, one more while bits remain above them: 0x1F600 >> 16 is 1, so 5 digits,
  // and >> 20 is 0, so it stops; 0xE9 stays at 4.
  int digits = 4;
  while (digits < 6 && (c >> (4 * digits)) != 0) ++digits;
  out.append(kMarker);
  out.append("U+");
  AppendHex(out, c, digits);
  out.append(kMarker);
}

void AppendByte(std::string& out, unsigned char byte) {
  out.append(kMarker);
  out.append("0x");
  AppendHex(out, byte, 2);
  out.append(kMarker);
}

bool ReadEscape(std::string_view text, Escape* escape) {
  if (text.substr(0, kMarker.size()) != kMarker) return false;
  text.remove_prefix(kMarker.size());
  const bool byte = HasPrefix(text, '0', 'X');
  if (!byte && !HasPrefix(text, 'U', '+')) return false;
  text.remove_prefix(2);
  const std::size_t end = text.find(kMarker);
  // At most 6 digits keeps value within char32_t before the checks below.
  if (end == std::string_view::npos || end > 6) return false;
  char32_t value = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0) return false;
    value = value << 4 | static_cast<char32_t>(digit);
  }
  if (byte) {
    if (end != 2 || value < 0x80) return false;
  } else if (value <= 0xFFFF ? end != 4 : (value > 0x10FFFF || HexValue(text[0]) == 0)) {
    return false;
  }
  escape->byte = byte;
  escape->value = value;
  // Two 2-byte markers, the 2-character prefix and the digits: "〓U+00E9〓" is 4 + 2 + 4 = 10 bytes.
  escape->length = 2 * kMarker.size() + 2 + end;
  return true;
}

std::size_t FindMarker(std::string_view cp932, std::size_t from) {
  // A marker needs two bytes, hence i + 1. A byte IsLeadByte rejects is a whole character and is
  // skipped. After a lead byte that is no marker, ++i steps over its second byte.
  for (std::size_t i = from; i + 1 < cp932.size(); ++i) {
    if (!cp932::IsLeadByte(static_cast<unsigned char>(cp932[i]))) continue;
    if (cp932.substr(i, kMarker.size()) == kMarker) return i;
    ++i;
  }
  return std::string_view::npos;
}

}  // namespace platform::escaped_names
