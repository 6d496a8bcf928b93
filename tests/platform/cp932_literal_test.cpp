// The program's literals compile to CP932 with either compiler: gcc
// converts them itself, clang builds a rewritten copy of each source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(std::vector<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

struct LiteralCase {
  const char* literal;
  std::string cp932;
};

TEST(Cp932Literal, OrdinaryLiteralsAreCp932Bytes) {
  const LiteralCase cases[] = {
      {"ファイル名が異常に長い", Bytes({0x83, 0x74, 0x83, 0x40, 0x83, 0x43, 0x83, 0x8b, 0x96, 0xbc,
                                         0x82, 0xaa, 0x88, 0xd9, 0x8f, 0xed, 0x82, 0xc9, 0x92, 0xb7,
                                         0x82, 0xa2})},
      {"ﾃﾞｨｽｸがいっぱいです", Bytes({0xc3, 0xde, 0xa8, 0xbd, 0xb8, 0x82, 0xaa, 0x82, 0xa2, 0x82,
                                        0xc1, 0x82, 0xcf, 0x82, 0xa2, 0x82, 0xc5, 0x82, 0xb7})},
      // Second bytes of 0x5C, and digits right after a converted character.
      {"ソ", Bytes({0x83, 0x5c})},
      {"表A", Bytes({0x95, 0x5c, 'A'})},
      {"表1\\", Bytes({0x95, 0x5c, '1', '\\'})},
      {"★ ◇", Bytes({0x81, 0x9a, ' ', 0x81, 0x9e})},
      {"C:\\" "表" "\\", Bytes({'C', ':', '\\', 0x95, 0x5c, '\\'})},
  };
  for (const LiteralCase& c : cases) EXPECT_EQ(std::string(c.literal), c.cp932) << c.literal;
}

TEST(Cp932Literal, EncodedLiteralsKeepTheirEncoding) {
  const char8_t* utf8 = u8"表";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(utf8)), "\xe8\xa1\xa8");
  EXPECT_EQ(std::u16string(u"表"), std::u16string(1, char16_t{0x8868}));
  EXPECT_EQ('\x81', "★"[0]);
}

}  // namespace
