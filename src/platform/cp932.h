// Code page 932 (Shift-JIS) helpers.
//
// Inside the program every text is a std::string of CP932 bytes. Conversion
// happens only at the edges: host file names, the terminal, the windows.
#pragma once

#include <string>
#include <string_view>

namespace platform::cp932 {

// True for a byte that starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsLeadByte(unsigned char byte);

// True when every byte is below 0x80: the same text in CP932 and UTF-8.
bool IsAscii(std::string_view text);

// Converts CP932 to UTF-8. Returns false (and leaves *out unspecified) when
// the bytes are not valid CP932.
bool ToUtf8(std::string_view cp932, std::string* out);

// Converts UTF-8 to CP932. Returns false when some character has no CP932
// form; nothing is ever replaced silently.
bool FromUtf8(std::string_view utf8, std::string* out);

// Lossy forms for display only (messages, reports): invalid or
// unrepresentable characters become '?'.
std::string ToUtf8Lossy(std::string_view cp932);
std::string FromUtf8Lossy(std::string_view utf8);

// Index of the last byte of text that is one of delimiters, skipping the
// second bytes of double-byte characters; npos when there is none.
// Example: LastDelimiter("C:\\Tools\\a.exe", "\\:") == 8.
std::size_t LastDelimiter(std::string_view text, std::string_view delimiters);

// ASCII case folds: letters a-z and A-Z change case, every other byte stays.
// The text forms pass over the second bytes of double-byte characters,
// can look like letters (the 0x41 of the katakana "\x83\x41" is no "A");
// the byte forms are for a byte known to be a single-byte character.
char AsciiUpper(char byte);
char AsciiLower(char byte);
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

// The form two names share when they differ only in case, as file names
// compare: ASCII letters and the full-width Latin letters (0x8281-0x829A
// as 0x8260-0x8279) go to upper case; other characters stay as they are.
std::string FoldCase(std::string_view text);
// The same into *out, reusing its storage.
void FoldCaseInto(std::string_view text, std::string* out);

}  // namespace platform::cp932
