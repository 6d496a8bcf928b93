/*
 * Converts between CP932 and UTF-16 with MultiByteToWideChar and WideCharToMultiByte, running each
 * call twice: once to size the output and once to fill it. The strict Cp932ToWide and WideToCp932
 * convert the result back and compare it, so only text whose bytes and characters map one to one
 * passes. WideToCp932Lossy falls back one character at a time, and the UTF-8 pair uses the same
 * calls without that check.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace platform::win32 {

namespace {

constexpr UINT kCp932 = 932;

bool MultiToWide(UINT codePage, std::string_view in, std::wstring* out) {
  out->clear();
  // Empty input is valid and gives empty output, while the Windows calls treat a zero length as a
  // failure.
  if (in.empty()) return true;
  // MB_ERR_INVALID_CHARS makes invalid bytes fail the call instead of becoming U+FFFD.
  const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, in.data(),
                                    static_cast<int>(in.size()), nullptr, 0);
  if (n <= 0) return false;
  out->resize(static_cast<std::size_t>(n));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, in.data(),
                             static_cast<int>(in.size()), out->data(), n) == n;
}

// WC_NO_BEST_FIT_CHARS: no silent look-alike (U+00A5 must not become "\").
bool WideTo932(std::wstring_view in, std::string* out, bool* usedDefault) {
  out->clear();
  *usedDefault = false;
  if (in.empty()) return true;
  BOOL defaulted = FALSE;
  const int n = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, in.data(),
                                    static_cast<int>(in.size()), nullptr, 0, nullptr,
                                    &defaulted);
  // usedDefault is set only after both calls succeed.
  if (n <= 0) return false;
  out->resize(static_cast<std::size_t>(n));
  if (WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, in.data(),
                          static_cast<int>(in.size()), out->data(), n, nullptr,
                          &defaulted) != n)
    return false;
  *usedDefault = defaulted != FALSE;
  return true;
}

}  // namespace

bool Cp932ToWide(std::string_view cp932, std::wstring* out) {
  if (!MultiToWide(kCp932, cp932, out)) return false;
  std::string back;
  bool defaulted = false;
  // E.g. a duplicate code comes back as its other bytes, so back differs from cp932 and the text
  // is refused.
  return WideTo932(*out, &back, &defaulted) && !defaulted && back == cp932;
}

bool WideToCp932(std::wstring_view wide, std::string* out) {
  bool defaulted = false;
  if (!WideTo932(wide, out, &defaulted) || defaulted) return false;
  std::wstring back;
  return MultiToWide(kCp932, *out, &back) && back == wide;
}

std::string WideToCp932Lossy(std::wstring_view wide) {
  std::string out, one;
  for (std::size_t i = 0; i < wide.size();) {
    // A high surrogate takes its next unit with it, so a pair without a form becomes one '?', not
    // two.
    std::size_t n = (IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size()) ? 2 : 1;
    out += WideToCp932(wide.substr(i, n), &one) ? one : std::string("?");
    i += n;
  }
  return out;
}

bool Utf8ToWide(std::string_view utf8, std::wstring* out) {
  return MultiToWide(CP_UTF8, utf8, out);
}

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  // A failed sizing call gives an empty string rather than a negative size.
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                        n, nullptr, nullptr);
  return out;
}

}  // namespace platform::win32
