// The text conversions of cp932.h through Windows' code page 932 tables.
#include <string>

#include "platform/cp932.h"
#include "platform/win32/wide_text.h"

namespace platform::cp932 {

namespace {

// Goes through UTF-16 in two steps; when the CP932 bytes do not convert, it returns false before
// *out is touched.
bool Cp932ToUtf8(std::string_view cp932, std::string* out) {
  std::wstring wide;
  if (!win32::Cp932ToWide(cp932, &wide)) return false;
  *out = win32::WideToUtf8(wide);
  return true;
}

bool Utf8ToCp932(std::string_view utf8, std::string* out) {
  std::wstring wide;
  return win32::Utf8ToWide(utf8, &wide) && win32::WideToCp932(wide, out);
}

// Length of the first CP932 character: 2 for a lead byte with at least one byte after it, else 1,
// so a lead byte that ends the text is taken alone.
std::size_t Cp932CharLength(std::string_view rest) {
  return rest.size() >= 2 && IsLeadByte(static_cast<unsigned char>(rest[0])) ? 2 : 1;
}

// The first byte plus up to three following continuation bytes (top bits 10); a string that starts
// with a stray continuation byte still advances by at least one.
std::size_t Utf8CharLength(std::string_view rest) {
  std::size_t n = 1;
  while (n < rest.size() && n < 4 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) ++n;
  return n;
}

// Character by character, '?' for each one that does not convert.
std::string Lossy(std::string_view in, bool (*convert)(std::string_view, std::string*),
                  std::size_t (*charLength)(std::string_view)) {
  // ASCII is returned as it is, and the whole text is tried in one conversion; only when that
  // fails is it converted piece by piece.
  if (IsAscii(in)) return std::string(in);
  std::string out, one;
  if (convert(in, &out)) return out;
  out.clear();
  while (!in.empty()) {
    const std::size_t n = charLength(in);
    // Each piece is converted on its own, so one bad character costs only itself: "a", a byte pair
    // that does not convert, then "b" gives "a?b".
    out += convert(in.substr(0, n), &one) ? one : std::string("?");
    in.remove_prefix(n);
  }
  return out;
}

}  // namespace

bool ToUtf8(std::string_view cp932, std::string* out) {
  if (IsAscii(cp932)) {
    out->assign(cp932);
    return true;
  }
  return Cp932ToUtf8(cp932, out);
}

bool FromUtf8(std::string_view utf8, std::string* out) {
  if (IsAscii(utf8)) {
    out->assign(utf8);
    return true;
  }
  return Utf8ToCp932(utf8, out);
}

std::string ToUtf8Lossy(std::string_view cp932) {
  return Lossy(cp932, Cp932ToUtf8, Cp932CharLength);
}

std::string FromUtf8Lossy(std::string_view utf8) {
  return Lossy(utf8, Utf8ToCp932, Utf8CharLength);
}

}  // namespace platform::cp932
