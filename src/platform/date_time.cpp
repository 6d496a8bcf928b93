#include "platform/date_time.h"

#include <cstdio>
#include <tuple>

#include "platform/cp932.h"

namespace platform {

namespace {

// Tuples compare field by field, year first, so this orders date-times by time whenever each field
// is in range.
auto Key(const DateTime& d) {
  return std::tie(d.year, d.month, d.day, d.hour, d.minute, d.second);
}

void AppendNumber(std::string* out, int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  out->append(buf);
}

bool StartsWithCi(const std::string& s, std::size_t i, const char* token) {
  for (std::size_t k = 0; token[k] != '\0'; ++k) {
    if (i + k >= s.size()) return false;
    if (cp932::AsciiLower(s[i + k]) != token[k]) return false;
  }
  return true;
}

}  // namespace

DateTime DosMin() { return DateTime{1980, 1, 1, 0, 0, 0}; }
DateTime DosMax() { return DateTime{2107, 12, 31, 23, 59, 58}; }

DosDateTime ToDos(const DateTime& dt) {
  DateTime d = dt;
  const DateTime lo = DosMin();
  const DateTime hi = DosMax();
  if (Key(d) < Key(lo)) d = lo;
  if (Key(d) > Key(hi)) d = hi;
  std::uint32_t date = static_cast<std::uint32_t>(((d.year - 1980) << 9) | (d.month << 5) | d.day);
  // Seconds are halved with truncation: 10:15:31 packs as 15 and unpacks as 10:15:30.
  std::uint32_t time = static_cast<std::uint32_t>((d.hour << 11) | (d.minute << 5) | (d.second / 2));
  // For 2004-01-24 10:15:30, the date half is 24<<9 | 1<<5 | 24 = 12344 and the time half is
  // 10<<11 | 15<<5 | 15 = 20975.
  return static_cast<DosDateTime>((date << 16) | (time & 0xFFFF));
}

DateTime FromDos(DosDateTime dos) {
  std::uint32_t v = static_cast<std::uint32_t>(dos);
  std::uint32_t date = v >> 16;
  std::uint32_t time = v & 0xFFFF;
  DateTime d;
  d.year = static_cast<int>(1980 + (date >> 9));
  d.month = static_cast<int>((date >> 5) & 0x0F);
  d.day = static_cast<int>(date & 0x1F);
  d.hour = static_cast<int>(time >> 11);
  d.minute = static_cast<int>((time >> 5) & 0x3F);
  d.second = static_cast<int>((time & 0x1F) * 2);
  return d;
}

// Tokens (case-insensitive): yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s.
// "m"/"mm" is the minute when an hour token came before it with only
// literal characters between. Text in double or single quotes is literal.
std::string FormatDateTime(const std::string& pattern, const DateTime& dt) {
  std::string out;
  bool afterHour = false;
  std::size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c == '"' || c == '\'') {
      std::size_t end = pattern.find(c, i + 1);
      // An unclosed quote makes the rest of the pattern literal; i then lands past the end and the
      // loop stops. Two quotes in a row add nothing.
      if (end == std::string::npos) end = pattern.size();
      out.append(pattern, i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    // A lead byte that is the pattern's last byte has no second byte, so it falls through to the
    // tokens, matches none and is copied as a literal.
    if (cp932::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < pattern.size()) {
      // A double-byte character is literal; its second byte is no token.
      out.append(pattern, i, 2);
      i += 2;
      continue;
    }
    if (StartsWithCi(pattern, i, "yyyy")) {
      AppendNumber(&out, dt.year, 4);
      i += 4;
      afterHour = false;
    } else if (StartsWithCi(pattern, i, "yy")) {
      AppendNumber(&out, dt.year % 100, 2);
      i += 2;
      afterHour = false;
    } else if (StartsWithCi(pattern, i, "mm") || StartsWithCi(pattern, i, "m")) {
      // Because literals leave afterHour as it is, "hh:mm" reads the minute, while "hh dd mm"
      // reads the month, since the "dd" token cleared the flag.
      int width = StartsWithCi(pattern, i, "mm") ? 2 : 1;
      AppendNumber(&out, afterHour ? dt.minute : dt.month, width);
      i += static_cast<std::size_t>(width);
      afterHour = false;
    } else if (StartsWithCi(pattern, i, "nn") || StartsWithCi(pattern, i, "n")) {
      int width = StartsWithCi(pattern, i, "nn") ? 2 : 1;
      AppendNumber(&out, dt.minute, width);
      i += static_cast<std::size_t>(width);
      afterHour = false;
    } else if (StartsWithCi(pattern, i, "dd") || StartsWithCi(pattern, i, "d")) {
      int width = StartsWithCi(pattern, i, "dd") ? 2 : 1;
      AppendNumber(&out, dt.day, width);
      i += static_cast<std::size_t>(width);
      afterHour = false;
    } else if (StartsWithCi(pattern, i, "hh") || StartsWithCi(pattern, i, "h")) {
      int width = StartsWithCi(pattern, i, "hh") ? 2 : 1;
      AppendNumber(&out, dt.hour, width);
      i += static_cast<std::size_t>(width);
      afterHour = true;
    } else if (StartsWithCi(pattern, i, "ss") || StartsWithCi(pattern, i, "s")) {
      int width = StartsWithCi(pattern, i, "ss") ? 2 : 1;
      AppendNumber(&out, dt.second, width);
      i += static_cast<std::size_t>(width);
      afterHour = false;
    } else {
      // "/" and ":" are the date and time separators, "/" and ":" here.
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace platform
