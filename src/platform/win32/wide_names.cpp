/*
 * Converts names between UTF-16 and their CP932 forms. A character with a CP932 form that
 * round-trips is written as those bytes, and any other character is written as an escape built by
 * escaped_names. WideNameToCp932 and WidePathToCp932 go one way. Cp932ToWideName undoes them and
 * accepts only escapes that TakesEscape says a form would write, so each name has a single form.
 */
#include "platform/win32/wide_names.h"

#include <windows.h>

#include <algorithm>

#include "platform/escaped_names.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

using escaped_names::EscapesAscii;
using escaped_names::kMarkerCodePoint;

// Whether a form writes the UTF-16 code unit or code point c as an escape.
bool TakesEscape(char32_t c) {
  // ASCII follows escaped_names' own rule. Above ASCII, the marker character, anything beyond
  // U+FFFF and every surrogate unit always escape, and any other character escapes when it has no
  // CP932 form that converts back to it.
  if (c < 0x80) return EscapesAscii(c);
  if (c == kMarkerCodePoint || c > 0xFFFF || IS_HIGH_SURROGATE(c) || IS_LOW_SURROGATE(c))
    return true;
  const wchar_t unit = static_cast<wchar_t>(c);
  std::string cp932;
  return !WideToCp932(std::wstring_view(&unit, 1), &cp932);
}

void AppendUtf16(std::wstring& out, char32_t c) {
  if (c <= 0xFFFF) {
    out.push_back(static_cast<wchar_t>(c));
    return;
  }
  c -= 0x10000;
  // E.g. U+1F600: less 0x10000 gives 0xF600, which gives the units 0xD83D and 0xDE00.
  out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
  out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
}

}  // namespace

std::string WideNameToCp932(std::wstring_view name) {
  std::string out;
  // Most names are their own form.
  if (std::none_of(name.begin(), name.end(), [](wchar_t u) { return EscapesAscii(u); }) &&
      WideToCp932(name, &out) && escaped_names::FindMarker(out) == std::string::npos)
    return out;
  // Otherwise the name is built again one character at a time, because out may hold part of the
  // failed try.
  out.clear();
  std::string one;
  for (std::size_t i = 0; i < name.size();) {
    const wchar_t unit = name[i];
    // A valid pair is escaped as one code point, e.g. D83D DE00 as U+1F600; a lone surrogate falls
    // through to TakesEscape, which escapes it.
    if (IS_HIGH_SURROGATE(unit) && i + 1 < name.size() && IS_LOW_SURROGATE(name[i + 1])) {
      escaped_names::AppendCodePoint(
          out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (name[i + 1] - 0xDC00));
      i += 2;
      continue;
    }
    ++i;
    if (TakesEscape(unit)) {
      escaped_names::AppendCodePoint(out, unit);
    } else if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else {
      // TakesEscape has just shown that this unit converts, so one holds its bytes.
      WideToCp932(std::wstring_view(&unit, 1), &one);
      out += one;
    }
  }
  return out;
}

std::string WidePathToCp932(std::wstring_view path) {
  std::string out;
  // The drive prefix is kept as it is only when its letter is ASCII; otherwise "X:" goes through
  // WideNameToCp932 as part of the first name.
  if (path.size() >= 2 && path[1] == L':' && path[0] < 0x80) {
    out.push_back(static_cast<char>(path[0]));
    out.push_back(':');
    path.remove_prefix(2);
  }
  for (;;) {
    const std::size_t end = path.find_first_of(L"\\/");
    // An empty piece, e.g. between two separators in a row, gives an empty name, so separators are
    // kept one for one, with "/" written as "\".
    out += WideNameToCp932(path.substr(0, end));
    if (end == std::wstring_view::npos) return out;
    out.push_back('\\');
    path.remove_prefix(end + 1);
  }
}

bool Cp932ToWideName(std::string_view cp932, std::wstring* out) {
  // Without any marker, the text is plain CP932 and has to round-trip as a whole.
  if (escaped_names::FindMarker(cp932) == std::string_view::npos) return Cp932ToWide(cp932, out);
  out->clear();
  std::wstring plain;
  bool afterHigh = false;  // the last escape, just before, was a high surrogate
  for (std::size_t i = 0; i < cp932.size();) {
    const std::size_t marker = escaped_names::FindMarker(cp932, i);
    // marker == i when an escape starts right here; otherwise the text up to the next marker, or
    // all the rest, converts plainly.
    if (marker != i) {
      const std::string_view text =
          cp932.substr(i, marker == std::string_view::npos ? marker : marker - i);
      if (!Cp932ToWide(text, &plain)) return false;
      out->append(plain);
      afterHigh = false;
      if (marker == std::string_view::npos) break;
    }
    escaped_names::Escape escape;
    // A byte escape, or an escape for a character that would have been written as itself, is
    // refused, so no two forms read as the same name.
    if (!escaped_names::ReadEscape(cp932.substr(marker), &escape) || escape.byte ||
        !TakesEscape(escape.value))
      return false;
    // A pair is written as its code point.
    if (afterHigh && IS_LOW_SURROGATE(escape.value)) return false;
    AppendUtf16(*out, escape.value);
    // Plain text in between clears the flag, so only escapes written back to back count as a pair.
    afterHigh = IS_HIGH_SURROGATE(escape.value);
    i = marker + escape.length;
  }
  return true;
}

}  // namespace platform::win32
