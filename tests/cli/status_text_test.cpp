// The status line fitted to the terminal's width: what each width keeps,
// in columns as a terminal counts them.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "cli/status_text.h"

namespace cli {
namespace {

// The line without its colours.
std::string Visible(const std::string& line) {
  return std::regex_replace(line, std::regex("\x1b\\[[0-9;]*m"), "");
}

StatusFacts Midway() {
  StatusFacts facts;
  facts.barFilled = 5;
  facts.tally.filesHandled = 1234;
  facts.tally.filesCopied = 12;
  facts.tally.bytesCopied = 4'100'000;
  facts.tally.notBackedUp = 3;
  facts.expectedFiles = 20000;
  facts.bytesPerSecond = 4'100'000;
  facts.secondsLeft = 170;
  facts.sourceUtf8 = "C:\\src\\写真\\2004\\夏休みの旅行";
  facts.fileUtf8 = "ｶﾒﾗ_IMG_0001.JPG";
  return facts;
}

StatusFacts WithFile(const char* file) {
  StatusFacts facts = Midway();
  facts.fileUtf8 = file;
  return facts;
}

struct Fitted {
  int columns;
  StatusFacts facts;
  const char* line;
};

const std::string kCounts = "1,234 of 20,000 files, 12 copied";

TEST(StatusLineText, FitsEachWidthCuttingTheNamesFirstAndNeverTheCounts) {
  const Fitted table[] = {
      {200, Midway(),
       "[                    ] 1,234 of 20,000 files, 12 copied (4.1 MB), 4.1 MB/s, about 3 min "
       "left, 3 ×  C:\\src\\写真\\2004\\夏休みの旅行  ｶﾒﾗ_IMG_0001.JPG"},
      // The folder cut from its start, the file whole.
      {140, Midway(),
       "[                    ] 1,234 of 20,000 files, 12 copied (4.1 MB), 4.1 MB/s, about 3 min "
       "left, 3 ×  ...\\2004\\夏休みの旅行  ｶﾒﾗ_IMG_0001.JPG"},
      // Then the file too; under 8 columns a name is left out.
      {120, Midway(),
       "[                    ] 1,234 of 20,000 files, 12 copied (4.1 MB), 4.1 MB/s, about 3 min "
       "left, 3 ×  ...旅行  ...01.JPG"},
      // Then the gauge, the rate, the bytes: the time left stays at 80.
      {80, Midway(),
       "1,234 of 20,000 files, 12 copied (4.1 MB), 4.1 MB/s, about 3 min left, 3 ×"},
      {60, Midway(), "1,234 of 20,000 files, 12 copied, about 3 min left, 3 ×"},
      {40, Midway(), "1,234 of 20,000 files, 12 copied, 3 ×"},
      // A wide character that would pass the edge is left out whole.
      {130, WithFile("旅行の写真_ぜんぶ.jpg"),
       "[                    ] 1,234 of 20,000 files, 12 copied (4.1 MB), 4.1 MB/s, about 3 min "
       "left, 3 ×  ...旅行  ...写真_ぜんぶ.jpg"},
      {112, WithFile("旅行の写真_ぜんぶ.jpg"),
       "[                    ] 1,234 of 20,000 files, 12 copied (4.1 MB), 4.1 MB/s, about 3 min "
       "left, 3 ×  ...んぶ.jpg"},
      {131, WithFile("旅行の写真_ぜんぶ.jpg"),
       "[                    ] 1,234 of 20,000 files, 12 copied (4.1 MB), 4.1 MB/s, about 3 min "
       "left, 3 ×  ...旅行  ...の写真_ぜんぶ.jpg"},
  };
  for (const Fitted& row : table) {
    const std::string line = Visible(StatusLineText(row.facts, row.columns));
    EXPECT_EQ(line, row.line) << row.columns;
    EXPECT_LE(DisplayColumns(line), row.columns - 1) << row.columns << ": " << line;
    EXPECT_NE(line.find(kCounts), std::string::npos) << row.columns;
  }
}

TEST(StatusLineText, ATerminalTooNarrowForTheCountsCutsThemAtItsEdge) {
  const std::string line = Visible(StatusLineText(Midway(), 20));
  EXPECT_EQ(line, "1,234 of 20,000 fil");
}

TEST(StatusLineText, CountsWideCharactersTwoColumnsAndHalfWidthKanaOne) {
  EXPECT_EQ(DisplayColumns("abc"), 3);
  EXPECT_EQ(DisplayColumns("写真"), 4);
  EXPECT_EQ(DisplayColumns("ｶﾒﾗ"), 3);
  EXPECT_EQ(DisplayColumns("〓"), 2);
}

}  // namespace
}  // namespace cli
