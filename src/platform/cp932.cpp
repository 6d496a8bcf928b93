/*
 * Byte-level helpers for CP932 text. IsLeadByte decides where a double-byte character starts, and
 * LastDelimiter and the text case folds step over the byte after each lead byte. A second byte
 * that equals '\' or an ASCII letter is therefore never taken for one.
 */
#include "platform/cp932.h"

namespace platform::cp932 {

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::size_t LastDelimiter(std::string_view text, std::string_view delimiters) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(c)) {
      // A lead byte that is the last byte steps i past the end, which ends the loop without a
      // match from it.
      ++i;  // the second byte is never a delimiter
      continue;
    }
    if (delimiters.find(static_cast<char>(c)) != std::string_view::npos) found = i;
  }
  return found;
}

char AsciiUpper(char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

char AsciiLower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

namespace {

std::string FoldSingleBytes(std::string_view text, char (*fold)(char)) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(out[i]))) {
      ++i;
      continue;
    }
    // Only single-byte characters reach the fold, so a lone lead byte at the end of the text is
    // left as it is.
    out[i] = fold(out[i]);
  }
  return out;
}

}  // namespace

std::string AsciiUpper(std::string_view text) {
  return FoldSingleBytes(text, [](char c) { return AsciiUpper(c); });
}

std::string AsciiLower(std::string_view text) {
  return FoldSingleBytes(text, [](char c) { return AsciiLower(c); });
}

bool IsAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

}  // namespace platform::cp932
