#include "platform/posix/host_names.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "text_forms.h"

namespace platform::posix {
namespace {

using testing_support::Utf8;

// Host names (UTF-8, or bytes that are not) and their CP932 forms; the
// forms are CP932 literals.
struct NameForm {
  std::string host;
  std::string form;
};

const NameForm kNameForms[] = {
    {"plain.txt", "plain.txt"},
    {Utf8(u8"表.txt"), "表.txt"},  // second byte 0x5C, no "\"
    {Utf8(u8"caf\u00e9.txt"), "caf〓U+00E9〓.txt"},
    {Utf8(u8"Beyonc\u00e9 - Halo.mp3"), "Beyonc〓U+00E9〓 - Halo.mp3"},
    {Utf8(u8"na\u00efve.doc"), "na〓U+00EF〓ve.doc"},
    {Utf8(u8"\U0001F600 smile"), "〓U+1F600〓 smile"},
    {Utf8(u8"\U0010FFFD"), "〓U+10FFFD〓"},
    {Utf8(u8"\uc548\ub155.txt"), "〓U+C548〓〓U+B155〓.txt"},  // Korean
    {Utf8(u8"\u7b80\u4f53"), "〓U+7B80〓体"},  // simplified Chinese, one of them in CP932
    {Utf8(u8"\u301c\u2212\u00a5"), "〓U+301C〓〓U+2212〓〓U+00A5〓"},
    {Utf8(u8"\uff5e\uff0d"), "～－"},  // what CP932 itself holds there
    {Utf8(u8"表\u00e9表"), "表〓U+00E9〓表"},
    {Utf8(u8"\u2225\u2016"), "\x81\x61〓U+2016〓"},  // both would be 0x8161
    {"a:b", "a〓U+003A〓b"},
    {"back\\slash", "back〓U+005C〓slash"},
    {"*?\"<>|", "〓U+002A〓〓U+003F〓〓U+0022〓〓U+003C〓〓U+003E〓〓U+007C〓"},
    {"tab\there\x7f", "tab〓U+0009〓here〓U+007F〓"},
    // The marker itself, and a name that looks like a form.
    {Utf8(u8"〓"), "〓U+3013〓"},
    {Utf8(u8"caf〓U+00E9〓.txt"), "caf〓U+3013〓U+00E9〓U+3013〓.txt"},
    // Bytes that are no part of UTF-8: Latin-1, a cut sequence, an
    // overlong "/", a surrogate, Shift-JIS.
    {"caf\xe9.txt", "caf〓0xE9〓.txt"},
    {"\xe3\x81", "〓0xE3〓〓0x81〓"},
    {"\xc0\xaf", "〓0xC0〓〓0xAF〓"},
    {"\xed\xa0\x80", "〓0xED〓〓0xA0〓〓0x80〓"},
    {"\x95\x5c", "〓0x95〓〓U+005C〓"},
    {Utf8(u8"\u00e9") + "\xff", "〓U+00E9〓〓0xFF〓"},
};

// ASCII letters to lower case in any bytes.
std::string BytesLower(std::string text) {
  for (char& c : text) c = cp932::AsciiLower(c);
  return text;
}

TEST(HostNames, EachNameHasOneFormThatGivesItBack) {
  for (const auto& c : kNameForms) {
    std::string form, host;
    HostNameToCp932(c.host, &form);
    EXPECT_EQ(form, c.form) << c.host;
    ASSERT_TRUE(Cp932ToHostName(c.form, &host)) << c.host;
    EXPECT_EQ(host, c.host);
    // Taken back in either case, as names are found.
    ASSERT_TRUE(Cp932ToHostName(cp932::AsciiLower(c.form), &host)) << c.host;
    EXPECT_EQ(BytesLower(host), BytesLower(c.host));
    // A form is valid CP932 and a Windows name, whatever the name holds.
    std::string text;
    EXPECT_TRUE(cp932::ToUtf8(form, &text)) << c.host;
    EXPECT_EQ(cp932::LastDelimiter(form, "\\/:*?\"<>|"), std::string::npos) << c.host;
  }
}

TEST(HostNames, TextThatNoFormIsNamesNothing) {
  const std::string notForms[] = {
      "〓",  "〓U+00E9", "U+00E9〓",  // a marker outside an escape
      "〓U+00E9〓〓", "〓U+E9〓", "〓U+000E9〓", "〓U+0000E9〓", "〓U+00E9 〓", "〓00E9〓",
      "〓U+110000〓", "〓0xE〓", "〓0x0E9〓",
      // Escapes of what a form leaves as it is.
      "〓U+0041〓", "〓U+002E〓", "〓U+002F〓", "〓U+0000〓", "〓U+8868〓", "〓U+FF5E〓",
      "〓U+D800〓", "〓0x41〓", "〓0xC3〓〓0xA9〓",  // the UTF-8 of U+00E9
      // What a form escapes, as it is.
      "a:b", "a*b", "a?b", "a|b", "tab\t", "表\x7f",
      "\x81",  // not CP932
  };
  for (const auto& text : notForms) {
    std::string host;
    EXPECT_FALSE(Cp932ToHostName(text, &host)) << text;
  }
}

TEST(HostNames, WindowsNamesAreUtf8WithoutWhatWindowsRefuses) {
  EXPECT_TRUE(IsWindowsName(Utf8(u8"caf\u00e9 \U0001F600.txt")));
  EXPECT_TRUE(IsWindowsName(Utf8(u8"〓.txt")));
  EXPECT_FALSE(IsWindowsName("a:b"));
  EXPECT_FALSE(IsWindowsName("back\\slash"));
  EXPECT_FALSE(IsWindowsName("tab\there"));
  EXPECT_FALSE(IsWindowsName("caf\xe9"));
}

TEST(HostNames, OrderIsByFoldedNamesThenBytes) {
  struct Case {
    std::string a, b;
    bool less;
  } cases[] = {
      {"a", "B", true},
      {"B", "a", false},
      {"A", "a", true},  // equal when folded: then bytewise
      {"a", "A", false},
      {"a", "_", true},  // folded to upper case, "A" is below "_"
      {"ab", "abc", true},
      {"abc", "ab", false},
      {"\x83\x41", "\x83\x61", true},
      {"\x83\x61", "\x83\x42", false},  // a second byte is not folded
      // Letters beyond ASCII fold too: names one medium cannot hold apart
      // are neighbours, the upper case first.
      {"\x82\x81x", "\x82\x61", true},   // full-width "ax" below "B"
      {"\x82\x61", "\x82\x60x", false},  // "B" above "Ax"
      {"\x84\x45", "\x84\x75", true},    // Cyrillic DE, de
      {"\x84\x75", "\x84\x46", true},    // de below IE
      {"x", "x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NameLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(HostNames, WindowsPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything.txt", true},
      {"*.*", "noext", true},
      {"x.*", "x", true},
      {"x.*", "x.txt", true},
      {"x.*", "xy", false},
      {"*.TXT", "a.txt", true},
      {"*.txt", "a.txt.bak", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a*b*c", "aXbYc", true},
      {"a*b", "ab.b", true},
      {"?", "表", true},  // one character, two bytes
      {"??", "表", false},
      {"表*", "表x", true},
      {"*A", "x\x83\x41", false},  // "A" is no character there
      {"*a", "\x83\x61", false},
      {"\x83\x41", "\x83\x61", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  EXPECT_TRUE(HasWildcard("a*"));
  EXPECT_TRUE(HasWildcard("?"));
  EXPECT_FALSE(HasWildcard("plain.txt"));
}

}  // namespace
}  // namespace platform::posix
