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

// The form two names share when a Windows medium cannot hold both: each
// character, escaped or not (escaped_names.h), in upper case as Windows
// folds names (upper_case.h: "a" as "A", "é" as "É", "д" as "Д", "α" and
// "ς" as "Α" and "Σ"), then written as a name is: in CP932 where the form
// writes it so, else as its escape; what is no character (a byte escape, a
// stray byte) in ASCII upper case. Its length may differ from the text's
// ("ς" is an escape, "Σ" two bytes).
std::string FoldCase(std::string_view text);
// The same into *out, reusing its storage.
void FoldCaseInto(std::string_view text, std::string* out);

}  // namespace platform::cp932
