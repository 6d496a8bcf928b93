// The CP932 forms of UTF-16 names and paths, as the wide calls give and
// take them; the forms are CP932 literals.
#include "platform/win32/wide_names.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace platform::win32 {
namespace {

struct NameForm {
  std::wstring wide;
  std::string form;
};

const NameForm kNameForms[] = {
    {L"plain.txt", "plain.txt"},
    {L"\u8868.txt", "表.txt"},  // second byte 0x5C, no "\"
    {L"caf\u00e9.txt", "caf〓U+00E9〓.txt"},
    {L"Beyonc\u00e9 - Halo.mp3", "Beyonc〓U+00E9〓 - Halo.mp3"},
    {L"na\u00efve.doc", "na〓U+00EF〓ve.doc"},
    {L"\U0001F600 smile", "〓U+1F600〓 smile"},
    {L"\uc548\ub155.txt", "〓U+C548〓〓U+B155〓.txt"},
    {L"\u7b80\u4f53", "〓U+7B80〓体"},
    {L"\u301c\u2212\u00a5", "〓U+301C〓〓U+2212〓〓U+00A5〓"},
    {L"\uff5e\uff0d", "～－"},
    {L"\u8868\u00e9\u8868", "表〓U+00E9〓表"},
    {L"\u2225\u2016", "\x81\x61〓U+2016〓"},
    {L"a:b", "a〓U+003A〓b"},
    {L"tab\there", "tab〓U+0009〓here"},
    {L"\u3013", "〓U+3013〓"},
    {L"caf\u3013U+00E9\u3013.txt", "caf〓U+3013〓U+00E9〓U+3013〓.txt"},
    // Lone surrogates, which Windows names may hold.
    {std::wstring(1, wchar_t(0xD83D)) + L"x", "〓U+D83D〓x"},
    {std::wstring{wchar_t(0xDE00), wchar_t(0xD83D)}, "〓U+DE00〓〓U+D83D〓"},
};

TEST(WideNames, EachNameHasOneFormThatGivesItBack) {
  for (const auto& c : kNameForms) {
    const std::string form = WideNameToCp932(c.wide);
    EXPECT_EQ(form, c.form);
    std::wstring wide;
    ASSERT_TRUE(Cp932ToWideName(c.form, &wide)) << c.form;
    EXPECT_TRUE(wide == c.wide) << c.form;
    ASSERT_TRUE(Cp932ToWideName(cp932::AsciiLower(c.form), &wide)) << c.form;
    EXPECT_EQ(wide.size(), c.wide.size()) << c.form;
    EXPECT_EQ(cp932::LastDelimiter(form, "\\/:*?\"<>|"), std::string::npos) << c.form;
  }
}

TEST(WideNames, TextThatNoFormIsNamesNothing) {
  const std::string notForms[] = {
      "〓", "〓U+00E9", "〓U+E9〓", "〓U+000E9〓", "〓U+0041〓", "〓U+8868〓", "〓U+FF5E〓",
      "〓0xE9〓",           // bytes are Linux's
      "〓U+D83D〓〓U+DE00〓",  // a pair is written as its code point
      "\xED\x40",          // a NEC code that comes back as an IBM one
  };
  for (const auto& text : notForms) {
    std::wstring wide;
    EXPECT_FALSE(Cp932ToWideName(text, &wide)) << text;
  }
}

TEST(WideNames, PathsKeepWhatWindowsReadsInThem) {
  EXPECT_EQ(WidePathToCp932(L"C:\\Users\\Jos\u00e9/a:b"), "C:\\Users\\Jos〓U+00E9〓\\a〓U+003A〓b");
  EXPECT_EQ(WidePathToCp932(L"C:\\"), "C:\\");
  std::wstring wide;
  ASSERT_TRUE(Cp932ToWideName("E:\\Jos〓U+00E9〓\\*.*", &wide));
  EXPECT_TRUE(wide == L"E:\\Jos\u00e9\\*.*");
}

}  // namespace
}  // namespace platform::win32
