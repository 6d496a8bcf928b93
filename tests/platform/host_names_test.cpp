#include "platform/posix/host_names.h"

#include <gtest/gtest.h>

#include "text_forms.h"

namespace platform::posix {
namespace {

using testing_support::Utf8;

TEST(HostNames, Cp932FormOnlyWhenItMapsBackAndIsAWindowsName) {
  struct Case {
    std::string host;
    bool ok;
    std::string cp932;
  } cases[] = {
      {"plain.txt", true, "plain.txt"},
      {Utf8(u8"表.txt"), true, "表.txt"},  // second byte 0x5C, no "\"
      {Utf8(u8"\u2225"), true, "\x81\x61"},
      {Utf8(u8"\u2016"), false, ""},  // the same bytes map back to U+2225
      {Utf8(u8"yen\u00a5"), false, ""},
      {Utf8(u8"caf\u00e9"), false, ""},
      {"\xff", false, ""},  // not UTF-8
      {"a:b", false, ""},
      {"a*b", false, ""},
      {"a?b", false, ""},
      {"a|b", false, ""},
      {"a\"b", false, ""},
      {"a<b>", false, ""},
      {"a\x7f", false, ""},
      {"tab\there", false, ""},
      {Utf8(u8"表\t"), false, ""},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(HostNameToCp932(c.host, &out), c.ok) << c.host;
    if (c.ok) {
      EXPECT_EQ(out, c.cp932) << c.host;
    }
  }
}

TEST(HostNames, DisplayFormMarksEachBadCharacter) {
  EXPECT_EQ(DisplayName(Utf8(u8"caf\u00e9.txt")), "caf?.txt");
  EXPECT_EQ(DisplayName("back\\slash"), "back?slash");
  EXPECT_EQ(DisplayName(Utf8(u8"表\u00a5")), "表?");
  EXPECT_EQ(DisplayName(Utf8(u8"\U0001F600x")), "?x");
  EXPECT_EQ(DisplayName(Utf8(u8"\u2016\u2225")), "?\x81\x61");
}

TEST(HostNames, OrderFoldsSingleByteLettersOnly) {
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
