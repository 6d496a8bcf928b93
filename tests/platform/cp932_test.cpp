#include "platform/cp932.h"

#include <gtest/gtest.h>

#include "text_forms.h"

namespace platform::cp932 {
namespace {

using testing_support::Utf8;

TEST(Cp932, LeadBytes) {
  EXPECT_FALSE(IsLeadByte(0x80));
  EXPECT_TRUE(IsLeadByte(0x81));
  EXPECT_TRUE(IsLeadByte(0x9F));
  EXPECT_FALSE(IsLeadByte(0xA0));
  EXPECT_FALSE(IsLeadByte(0xB1));  // half-width katakana
  EXPECT_TRUE(IsLeadByte(0xE0));
  EXPECT_TRUE(IsLeadByte(0xFC));
  EXPECT_FALSE(IsLeadByte(0xFD));
  EXPECT_FALSE(IsLeadByte('\\'));
}

TEST(Cp932, AsciiPassesThrough) {
  std::string out = "junk";
  ASSERT_TRUE(ToUtf8("C:\\Work\\a.txt", &out));
  EXPECT_EQ(out, "C:\\Work\\a.txt");
  ASSERT_TRUE(FromUtf8("plain", &out));
  EXPECT_EQ(out, "plain");
  ASSERT_TRUE(ToUtf8("", &out));
  EXPECT_EQ(out, "");
}

TEST(Cp932, ConvertsJapaneseBothWays) {
  const std::string cp = "表示ﾌｧｲﾙ";  // CP932 literal
  EXPECT_EQ(cp, std::string("\x95\x5C\x8E\xA6\xCC\xA7\xB2\xD9"));
  std::string utf8;
  ASSERT_TRUE(ToUtf8(cp, &utf8));
  EXPECT_EQ(utf8, Utf8(u8"表示ﾌｧｲﾙ"));
  std::string back;
  ASSERT_TRUE(FromUtf8(utf8, &back));
  EXPECT_EQ(back, cp);
}

TEST(Cp932, FromUtf8FailsForUnrepresentable) {
  std::string out;
  EXPECT_FALSE(FromUtf8(Utf8(u8"caf\u00e9"), &out));    // é
  EXPECT_FALSE(FromUtf8(Utf8(u8"\U0001F600"), &out));   // emoji
  EXPECT_FALSE(FromUtf8(Utf8(u8"\u4e02"), &out));       // a CJK ideograph outside JIS
  EXPECT_FALSE(FromUtf8("\xFF\xFE", &out));            // not UTF-8 at all
}

TEST(Cp932, ToUtf8FailsForInvalid) {
  std::string out;
  EXPECT_FALSE(ToUtf8("\x81", &out));      // a lead byte alone at the end
  EXPECT_FALSE(ToUtf8("a\x85\x40", &out)); // an unassigned code
}

TEST(Cp932, LossyFormsReplace) {
  EXPECT_EQ(FromUtf8Lossy(Utf8(u8"a\u00e9b")), "a?b");
  EXPECT_EQ(FromUtf8Lossy(Utf8(u8"表\U0001F600")), "表?");
  EXPECT_EQ(ToUtf8Lossy("x\x81"), "x?");
  EXPECT_EQ(ToUtf8Lossy("表"), Utf8(u8"表"));
}

TEST(Cp932, LastDelimiter) {
  EXPECT_EQ(LastDelimiter("C:\\Tools\\a.exe", "\\:"), 8u);
  EXPECT_EQ(LastDelimiter("C:", "\\:"), 1u);
  EXPECT_EQ(LastDelimiter("abc", "\\:"), std::string_view::npos);
  EXPECT_EQ(LastDelimiter("", "\\"), std::string_view::npos);
  // "表" is 0x95 0x5C: its second byte is no "\".
  EXPECT_EQ(LastDelimiter("C:\\表", "\\"), 2u);
  EXPECT_EQ(LastDelimiter("C:\\a\\表", "\\"), 4u);
  EXPECT_EQ(LastDelimiter("表表", "\\"), std::string_view::npos);
  // Half-width katakana are single bytes.
  EXPECT_EQ(LastDelimiter("ﾌ\\ｧ", "\\"), 1u);
}

TEST(Cp932, AsciiFoldsPassOverSecondBytes) {
  // "\x83\x41" and "\x83\x61" are katakana whose second bytes are "A" and "a".
  EXPECT_EQ(AsciiUpper("a\x83\x61z.txt"), "A\x83\x61Z.TXT");
  EXPECT_EQ(AsciiLower("A\x83\x41Z.TXT"), "a\x83\x41z.txt");
  EXPECT_EQ(AsciiUpper("ｱa@[`{"), "ｱA@[`{");  // half-width kana and the letters' neighbours
  EXPECT_EQ(AsciiLower("x\x83"), "x\x83");   // a lead byte cut off at the end
  EXPECT_EQ(AsciiUpper('q'), 'Q');
  EXPECT_EQ(AsciiLower('Q'), 'q');
  EXPECT_EQ(AsciiLower('\x83'), '\x83');
}

// Names a Windows medium cannot hold apart fold alike; names it holds
// apart do not. CP932 literals; an escape stands for what CP932 lacks.
TEST(Cp932, FoldCaseAsWindowsFoldsNames) {
  const struct {
    const char* a;
    const char* b;
    bool alike;
  } cases[] = {
      {"Report.txt", "REPORT.TXT", true},
      {"〓U+00E9〓clair.txt", "〓U+00C9〓CLAIR.TXT", true},  // é, É
      {"〓u+00e9〓", "〓U+00C9〓", true},                    // an escape typed in lower case
      {"〓U+0101〓", "〓U+0100〓", true},                    // ā, Ā: every other code unit
      {"〓U+00FF〓", "〓U+0178〓", true},                    // ÿ, Ÿ: far apart
      {"дом.txt", "ДОМ.TXT", true},
      {"ёж", "ЁЖ", true},
      {"αλφα表", "ΑΛΦΑ表", true},
      {"λογο〓U+03C2〓", "ΛΟΓΟΣ", true},  // the final sigma, as exFAT folds it
      {"ｒｅｐｏｒｔ", "ＲＥＰＯＲＴ", true},
      {"ⅰⅹ", "ⅠⅩ", true},                  // small and capital Roman numerals
      {"Stra〓U+00DF〓e", "STRASSE", false},  // no "ß" as "SS"
      {"〓U+00B5〓", "μ", false},             // the micro sign is no Greek mu
      {"〓U+0131〓", "I", false},             // nor the dotless i an I
      {"〓U+01C5〓", "〓U+01C4〓", false},     // nor a title-case digraph the capital one
      {"〓U+10428〓", "〓U+10400〓", false},   // beyond U+FFFF: two code units
      {"〓0xE9〓", "〓0xC9〓", false},         // bytes are no letters
      {"\x83\x61", "\x83\x41", false},      // second bytes "a" and "A"
      {"表", "俵", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.alike)
        << ToUtf8Lossy(c.a) << " / " << ToUtf8Lossy(c.b);
  }
  // The folded form is written as a name is: in CP932 where it can be.
  EXPECT_EQ(FoldCase("λογο〓U+03C2〓.txt"), "ΛΟΓΟΣ.TXT");
  EXPECT_EQ(FoldCase("caf〓U+00E9〓 表ｱ〓"), "CAF〓U+00C9〓 表ｱ〓");
  std::string reused = "longer than the folded text";
  FoldCaseInto("〓U+00E9〓", &reused);
  EXPECT_EQ(reused, "〓U+00C9〓");
}

}  // namespace
}  // namespace platform::cp932
