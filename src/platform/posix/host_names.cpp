#include "platform/posix/host_names.h"

#include <algorithm>

#include "platform/cp932.h"

namespace platform::posix {

namespace {

// Bytes Windows never allows in a file name; "\", "/", ":", "*", "?" would
// also break the path and pattern handling above.
bool IsForbiddenNameByte(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':' || c == '*' ||
         c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
}

bool IsAsciiText(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether a CP932 name holds a forbidden single-byte character.
bool HoldsForbiddenByte(std::string_view cp932Name) {
  for (std::size_t i = 0; i < cp932Name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(cp932Name[i]);
    if (cp932::IsLeadByte(c)) {
      ++i;
      continue;
    }
    if (IsForbiddenNameByte(c)) return true;
  }
  return false;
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

bool HostNameToCp932(std::string_view name, std::string* out) {
  if (IsAsciiText(name)) {
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return IsForbiddenNameByte(static_cast<unsigned char>(c)); }))
      return false;
    out->assign(name);
    return true;
  }
  std::string back;
  if (!cp932::FromUtf8(name, out)) return false;
  // Only a form that converts back to this very name will do.
  if (!cp932::ToUtf8(*out, &back) || back != name) return false;
  return !HoldsForbiddenByte(*out);
}

std::string DisplayName(std::string_view name) {
  std::string out, cp, back;
  while (!name.empty()) {
    unsigned char c = static_cast<unsigned char>(name[0]);
    if (c < 0x80) {
      out.push_back(IsForbiddenNameByte(c) ? '?' : static_cast<char>(c));
      name.remove_prefix(1);
      continue;
    }
    std::size_t n = 1;
    while (n < name.size() && n < 4 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) ++n;
    std::string_view ch = name.substr(0, n);
    name.remove_prefix(n);
    if (cp932::FromUtf8(ch, &cp) && cp932::ToUtf8(cp, &back) && back == ch) {
      out += cp;
    } else {
      out.push_back('?');
    }
  }
  return out;
}

bool NameLess(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  bool trail = false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char fa = static_cast<unsigned char>(trail ? a[i] : cp932::AsciiUpper(a[i]));
    unsigned char fb = static_cast<unsigned char>(trail ? b[i] : cp932::AsciiUpper(b[i]));
    if (fa != fb) return fa < fb;
    trail = !trail && cp932::IsLeadByte(static_cast<unsigned char>(a[i]));
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void FoldName(char* name, std::size_t size) {
  bool trail = false;
  for (std::size_t i = 0; i < size; ++i) {
    const bool lead = !trail && cp932::IsLeadByte(static_cast<unsigned char>(name[i]));
    if (!trail) name[i] = cp932::AsciiUpper(name[i]);
    trail = lead;
  }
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
