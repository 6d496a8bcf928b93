/*
 * Checks the drive_path helpers on backslash drive paths, including names whose multibyte
 * characters carry a separator byte inside them, which a byte-by-byte scan would take for a real
 * separator. Each table row pairs one input with every result expected from it, and SCOPED_TRACE
 * names the failing input. The join cases also reuse one output string, so leftover content would
 * show up.
 */
#include "platform/drive_path.h"

#include <gtest/gtest.h>

namespace platform::drive_path {
namespace {

// 表 is 0x95 0x5C and ソ is 0x83 0x5C: their second byte is a "\".
const std::string kHyou = "表";
const std::string kSo = "ソ";

TEST(DrivePath, SecondByteIsNoSeparator) {
  // Stops the test if the literals were stored in another encoding, since the cases below would
  // then no longer put a separator byte inside a name.
  ASSERT_EQ(kHyou, "\x95\x5C");
  ASSERT_EQ(kSo, "\x83\x5C");
  EXPECT_FALSE(EndsWithSeparator("C:\\予定" + kHyou));
  EXPECT_TRUE(EndsWithSeparator("C:\\予定" + kHyou + "\\"));
  EXPECT_TRUE(EndsWithSeparator("C:\\"));
  EXPECT_FALSE(EndsWithSeparator(""));
  // The real separators sit at 2 and 4. The backslash byte at 6 belongs to kSo, so 4 is the last
  // one.
  EXPECT_EQ(LastSeparator("C:\\a\\" + kSo), 4u);
  EXPECT_EQ(LastSeparator(kSo), std::string::npos);
}

struct PathCase {
  std::string path;
  std::string trimmed, lastName, folderPart, parent;
};

TEST(DrivePath, SplitsAndTrims) {
  const PathCase cases[] = {
      {"C:\\Work\\Data", "C:\\Work\\Data", "Data", "C:\\Work\\", "C:\\Work"},
      {"C:\\Work\\Data\\", "C:\\Work\\Data", "", "C:\\Work\\Data\\", "C:\\Work"},
      {"C:\\Work\\Data\\\\", "C:\\Work\\Data", "", "C:\\Work\\Data\\\\", "C:\\Work"},
      {"C:\\Work", "C:\\Work", "Work", "C:\\", "C:\\"},
      {"C:Work", "C:Work", "Work", "C:", "C:\\"},
      {"C:\\", "C:\\", "", "C:\\", ""},
      {"C:\\\\", "C:\\", "", "C:\\\\", ""},
      {"C:", "C:", "", "C:", ""},
      {"Data", "Data", "Data", "", ""},
      {"e:\\予定" + kHyou, "e:\\予定" + kHyou, "予定" + kHyou, "e:\\", "e:\\"},
      {"e:\\予定" + kHyou + "\\memo.txt", "e:\\予定" + kHyou + "\\memo.txt", "memo.txt",
       "e:\\予定" + kHyou + "\\", "e:\\予定" + kHyou},
      {"e:\\" + kSo + "\\" + kSo, "e:\\" + kSo + "\\" + kSo, kSo, "e:\\" + kSo + "\\",
       "e:\\" + kSo},
      {"e:\\" + kSo + "\\", "e:\\" + kSo, "", "e:\\" + kSo + "\\", "e:\\"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WithoutTrailingSeparators(c.path), c.trimmed);
    EXPECT_EQ(LastName(c.path), c.lastName);
    EXPECT_EQ(FolderPart(c.path), c.folderPart);
    EXPECT_EQ(Parent(c.path), c.parent);
  }
}

TEST(DrivePath, JoinsWithOneSeparator) {
  const struct {
    std::string folder, name, joined;
  } cases[] = {
      {"C:\\", "a", "C:\\a"},
      {"C:", "a", "C:\\a"},
      {"C:\\Work", "a", "C:\\Work\\a"},
      {"C:\\Work\\", "a", "C:\\Work\\a"},
      {"e:\\一覧" + kHyou, "b.txt", "e:\\一覧" + kHyou + "\\b.txt"},
      {"e:\\" + kSo, kSo, "e:\\" + kSo + "\\" + kSo},
  };
  // Starts with unrelated text, so the test shows that JoinInto replaces the string's content
  // rather than appending to it.
  std::string out = "reused storage";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(Join(c.folder, c.name), c.joined);
    JoinInto(out, c.folder, c.name);
    EXPECT_EQ(out, c.joined);
  }
}

TEST(DrivePath, Roots) {
  EXPECT_EQ(Root('c'), "C:\\");
  EXPECT_TRUE(IsRoot("C:\\"));
  EXPECT_TRUE(IsRoot("e:"));
  EXPECT_FALSE(IsRoot("C:\\a"));
  EXPECT_FALSE(IsRoot("\\\\"));
  EXPECT_FALSE(IsRoot(""));
}

}  // namespace
}  // namespace platform::drive_path
