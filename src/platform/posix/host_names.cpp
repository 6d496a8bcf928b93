#include "platform/posix/host_names.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/escaped_names.h"

namespace platform::posix {

namespace {

using escaped_names::EscapesAscii;

// The length of the UTF-8 sequence s starts with, its code point in *c; 0
// when s starts with none (a stray or missing continuation byte, an
// overlong form, a surrogate, a code point above U+10FFFF).
std::size_t Utf8At(std::string_view s, char32_t* c) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t n;
  char32_t least;
  if (lead < 0x80) {
    *c = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, least = 0x80, *c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, least = 0x800, *c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, least = 0x10000, *c = lead & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    *c = *c << 6 | (b & 0x3F);
  }
  if (*c < least || *c > 0x10FFFF || (*c >= 0xD800 && *c <= 0xDFFF)) return 0;
  return n;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The CP932 form of UTF-8 text, into *out, when it converts back to it.
bool PlainCp932(std::string_view utf8, std::string* out) {
  std::string back;
  return cp932::FromUtf8(utf8, out) && cp932::ToUtf8(*out, &back) && back == utf8;
}

// Whether a form writes the code point c as an escape.
bool TakesEscape(char32_t c) {
  if (c < 0x80) return EscapesAscii(c);
  if (c == escaped_names::kMarkerCodePoint) return true;
  // No UTF-8 holds a surrogate: its bytes are escaped one by one.
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  std::string utf8, cp;
  AppendUtf8(utf8, c);
  return !PlainCp932(utf8, &cp);
}

// Whether UTF-8 text holds an ASCII character that a form escapes; every
// byte below 0x80 is one, whatever the bytes around it are.
bool HoldsEscapedAscii(std::string_view utf8) {
  return std::any_of(utf8.begin(), utf8.end(),
                     [](char c) { return EscapesAscii(static_cast<unsigned char>(c)); });
}

// Whether CP932 text holds an ASCII character that a form escapes, the
// second bytes of double-byte characters passed over.
bool HoldsEscapedAsciiCp932(std::string_view cp932Name) {
  for (std::size_t i = 0; i < cp932Name.size(); ++i) {
    const auto c = static_cast<unsigned char>(cp932Name[i]);
    if (cp932::IsLeadByte(c)) {
      ++i;
      continue;
    }
    if (EscapesAscii(c)) return true;
  }
  return false;
}

// Appends the bytes of a run of byte escapes: false when some of them are
// a UTF-8 sequence, which a form writes as its character. Whatever follows
// a run starts a character, so a sequence could only lie within it.
bool AppendEscapedBytes(std::string& bytes, std::string* out) {
  char32_t c;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (Utf8At(std::string_view(bytes).substr(i), &c) != 0) return false;
  }
  out->append(bytes);
  bytes.clear();
  return true;
}

std::size_t CharLen(std::string_view s, std::size_t i) {
  if (cp932::IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) return 2;
  return 1;
}

// Whether the characters of p and s at pi and si match: "?" any one, a
// double-byte one itself, a single-byte one in either case.
bool CharMatches(std::string_view p, std::size_t pi, std::string_view s, std::size_t si) {
  if (p[pi] == '?') return true;
  std::size_t pl = CharLen(p, pi);
  if (pl != CharLen(s, si)) return false;
  if (pl == 2) return p[pi] == s[si] && p[pi + 1] == s[si + 1];
  return cp932::AsciiUpper(p[pi]) == cp932::AsciiUpper(s[si]);
}

bool Glob(std::string_view p, std::string_view s) {
  std::size_t pi = 0, si = 0, starP = std::string_view::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = ++pi;
      starS = si;
      continue;
    }
    if (pi < p.size() && CharMatches(p, pi, s, si)) {
      pi += p[pi] == '?' ? 1 : CharLen(p, pi);
      si += CharLen(s, si);
      continue;
    }
    if (starP != std::string_view::npos) {
      starS += CharLen(s, starS);
      si = starS;
      pi = starP;
      continue;
    }
    return false;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

void HostNameToCp932(std::string_view name, std::string* out) {
  // Most names are their own form: one conversion each way.
  if (!HoldsEscapedAscii(name)) {
    if (cp932::IsAscii(name)) {
      out->assign(name);
      return;
    }
    if (PlainCp932(name, out) && escaped_names::FindMarker(*out) == std::string::npos) return;
  }
  out->clear();
  std::string one;
  while (!name.empty()) {
    char32_t c;
    const std::size_t n = Utf8At(name, &c);
    if (n == 0) {
      escaped_names::AppendByte(*out, static_cast<unsigned char>(name[0]));
      name.remove_prefix(1);
      continue;
    }
    const std::string_view character = name.substr(0, n);
    name.remove_prefix(n);
    if (c < 0x80 && !EscapesAscii(c)) {
      out->push_back(static_cast<char>(c));
    } else if (c >= 0x80 && c != escaped_names::kMarkerCodePoint && PlainCp932(character, &one)) {
      out->append(one);
    } else {
      escaped_names::AppendCodePoint(*out, c);
    }
  }
}

bool Cp932ToHostName(std::string_view name, std::string* out) {
  out->clear();
  std::string utf8, bytes;
  std::size_t i = 0;
  while (i < name.size()) {
    const std::size_t marker = escaped_names::FindMarker(name, i);
    const std::string_view plain =
        name.substr(i, marker == std::string_view::npos ? std::string_view::npos : marker - i);
    if (!plain.empty()) {
      if (!AppendEscapedBytes(bytes, out) || HoldsEscapedAsciiCp932(plain) ||
          !cp932::ToUtf8(plain, &utf8))
        return false;
      out->append(utf8);
    }
    if (marker == std::string_view::npos) break;
    escaped_names::Escape escape;
    if (!escaped_names::ReadEscape(name.substr(marker), &escape)) return false;
    if (escape.byte) {
      bytes.push_back(static_cast<char>(escape.value));
    } else {
      if (!AppendEscapedBytes(bytes, out) || !TakesEscape(escape.value)) return false;
      AppendUtf8(*out, escape.value);
    }
    i = marker + escape.length;
  }
  return AppendEscapedBytes(bytes, out);
}

bool IsWindowsName(std::string_view name) {
  char32_t c;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t n = Utf8At(name.substr(i), &c);
    if (n == 0 || EscapesAscii(c)) return false;
    i += n;
  }
  return true;
}

bool NameLess(const std::string& a, const std::string& b) {
  return FoldedNameLess(cp932::FoldCase(a), a, cp932::FoldCase(b), b);
}

bool FoldedNameLess(std::string_view foldedA, std::string_view a, std::string_view foldedB,
                    std::string_view b) {
  if (const int c = foldedA.compare(foldedB); c != 0) return c < 0;
  return a < b;
}

bool MatchPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*" || pattern == "*.*") return true;
  if (Glob(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
    return Glob(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace platform::posix
