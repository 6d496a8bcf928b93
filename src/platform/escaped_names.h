// The written form of what a CP932 name cannot hold, shared by the name
// conversions of both systems (posix/host_names.h, win32/wide_names.h),
// which alone decide which characters of a name take it.
//
// An escape is a code point or a byte between two GETA MARKs (〓, U+3013,
// CP932 0x81 0xAC): "caf〓U+00E9〓.txt" for "café.txt", "〓0xE9〓" for a
// byte that is no part of UTF-8. Every GETA MARK of a real name is written
// as an escape too ("〓U+3013〓"), so every marker of a form belongs to an
// escape and no real name's plain CP932 form is another name's escaped
// one. The way back takes only what the way there writes: the digits
// exactly as they are written here, the characters that must be escaped.
// So each name has one form and each form one name, up to the case of the
// escapes' letters, which fold as the rest of a name's ASCII letters do.
//
// An escape is ASCII between two double-byte characters whose second byte
// is 0xAC: it splits no double-byte character and holds no "\".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::escaped_names {

inline constexpr std::string_view kMarker = "\x81\xAC";
inline constexpr char32_t kMarkerCodePoint = 0x3013;

// The ASCII characters a form never holds as they are: the control
// characters and \ : * ? " < > |, which no Windows name holds and which
// the paths and patterns of drive paths would read as their own.
bool EscapesAscii(char32_t c);

// Appends the escape of a code point ("〓U+00E9〓", "〓U+1F600〓"), or of a
// byte that is not UTF-8 ("〓0xE9〓").
void AppendCodePoint(std::string& out, char32_t c);
void AppendByte(std::string& out, unsigned char byte);

struct Escape {
  bool byte = false;    // a byte, not a code point
  char32_t value = 0;
  std::size_t length = 0;  // of its written form, both markers included
};

// The escape text starts with (text starts with kMarker); false when the
// text that follows is not one as AppendCodePoint or AppendByte write it:
// hex digits of either case, 4 for a code point up to U+FFFF, else 5 or 6
// without a leading zero, up to U+10FFFF; 2 for a byte, 0x80 and above.
bool ReadEscape(std::string_view text, Escape* escape);

// Where the CP932 text holds its first marker at or after from, as a
// character (not a second byte followed by 0xAC); npos when it does not.
std::size_t FindMarker(std::string_view cp932, std::size_t from = 0);

}  // namespace platform::escaped_names
