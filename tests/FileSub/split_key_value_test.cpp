/*
 * Checks filesub::SplitKeyValue on a table of lines and on three special inputs. Each case starts
 * key and value as "old", so a line without a pair is seen to clear both. The key comes back
 * upper-cased while the value keeps its case.
 */
#include <gtest/gtest.h>

#include "FileSub/FileSub.h"

namespace {

// One input line with the key and value it should yield; empty strings mean no pair.
struct SplitCase {
  const char* line;
  const char* key;
  const char* value;
};

// Names each parameterized case by its input line alone in test output.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.line); }

class SplitKeyValueTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitKeyValueTest, SplitsTheLine) {
  const SplitCase& c = GetParam();
  // Seeding both outputs shows the call overwrites them even when it finds no pair.
  std::string key = "old", value = "old";
  filesub::SplitKeyValue(c.line, key, value);
  EXPECT_EQ(key, c.key) << "line: " << c.line;
  EXPECT_EQ(value, c.value) << "line: " << c.line;
}

const std::string kLong81 = "DIR=C:\\" + std::string(74, 'x');  // value 81 bytes

// Traced through the table: leading blanks are skipped, a ';' ends the line, and trailing blanks
// are dropped. A line that starts with ';', or has one before the '=', holds no pair. Spaces
// around '=' stay in key and value. A tab inside the value becomes a space. The split is at the
// first '=', so "A=B=C" gives A and "B=C". An empty key may still carry a value.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitKeyValueTest,
    ::testing::Values(
        SplitCase{"DIR=C:\\Data", "DIR", "C:\\Data"},
        SplitCase{"dir=C:\\data", "DIR", "C:\\data"},
        SplitCase{"\t  DIR=C:\\Data  ; old", "DIR", "C:\\Data"},
        SplitCase{"; DIR=C:\\Data", "", ""},
        SplitCase{"x;DIR=C:\\Data", "", ""},
        SplitCase{"DIR = C:\\Data", "DIR ", " C:\\Data"},
        SplitCase{"DIR=", "DIR", ""},
        SplitCase{"DIR=C:\\a;b", "DIR", "C:\\a"},
        SplitCase{"DIR=C:\\a\tb\t", "DIR", "C:\\a b"},
        SplitCase{"A=B=C", "A", "B=C"},
        SplitCase{"=abc", "", "abc"},
        SplitCase{" \t \t", "", ""},
        SplitCase{"no pair here", "", ""},
        SplitCase{"cmt=写真", "CMT", "写真"}));

// A NUL byte anywhere in the line, even after the ';' that starts the ignored part, leaves both
// outputs empty.
TEST(SplitKeyValue, ALineHoldingANulByteHoldsNoPair) {
  using namespace std::string_literals;
  for (const std::string& line :
       {"DIR=C:\\a\0b"s, "DIR=C:\\a\0"s, "\0DIR=C:\\a"s, "DIR=C:\\a;\0"s}) {
    std::string key = "old", value = "old";
    filesub::SplitKeyValue(line, key, value);
    EXPECT_EQ(key, "") << testing::PrintToString(line);
    EXPECT_EQ(value, "") << testing::PrintToString(line);
  }
}

// The value is cut to 80 bytes. In the second line, 79 'x' bytes leave room for only the first
// byte of the multibyte character.
TEST(SplitKeyValue, CutsTheValueAt80Bytes) {
  std::string key, value;
  filesub::SplitKeyValue(kLong81, key, value);
  EXPECT_EQ(value, kLong81.substr(4, 80));
  // The cut may split a double-byte character.
  filesub::SplitKeyValue("DIR=" + std::string(79, 'x') + "写", key, value);
  EXPECT_EQ(value.size(), 80u);
  EXPECT_EQ(value.back(), "写"[0]);
}

// The key output may be the line itself, so the line must be read in full before the key is
// written.
TEST(SplitKeyValue, MayWriteOverItsOwnLine) {
  std::string line = "dir=C:\\Data", value;
  filesub::SplitKeyValue(line, line, value);
  EXPECT_EQ(line, "DIR");
  EXPECT_EQ(value, "C:\\Data");
}

}  // namespace
