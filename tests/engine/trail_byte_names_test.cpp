// Folder names whose last character has 0x5C ("\") as its second CP932
// byte (表 is 0x95 0x5C, ソ 0x83 0x5C, 能 0x94 0x5C): no join or trim may
// take that byte for a separator, at any depth. Host paths are UTF-8
// (u8 literals), the program's CP932.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixture.h"
#include "text_forms.h"

namespace engine_tests {
namespace {

using Lines = std::vector<std::string>;
using testing_support::Utf8;

class TrailByteNamesTest : public RunFixture {};

TEST_F(TrailByteNamesTest, AreBackedUpAsListedSubAndMirrorFoldersAndSkippedNextTime) {
  List({"DIR=C:\\予定表", "DIR=C:\\Work\\一覧表\\", "DIR=C:\\Data"});
  Source(Utf8(u8"予定表/memo.txt"), "memo");
  Source(Utf8(u8"Work/一覧表/list.txt"), "list");
  Source(Utf8(u8"Data/ソ/機能/a.txt"), "deep");
  Source(Utf8(u8"Data/ソ/機能/表/b.txt"), "deeper");

  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_FALSE(state_->SomeNotBackedUp);
  EXPECT_EQ(Medium(Utf8(u8"予定表/memo.txt")), "memo");
  // The "\" after 一覧表 is a separator of its own: an empty last name, the
  // medium's root.
  EXPECT_EQ(Medium("list.txt"), "list");
  EXPECT_EQ(Medium(Utf8(u8"Data/ソ/機能/a.txt")), "deep");
  EXPECT_EQ(Medium(Utf8(u8"Data/ソ/機能/表/b.txt")), "deeper");
  const Lines folders{"C:\\予定表 << Dir >>", "C:\\Work\\一覧表\\ << Dir >>",
                      "C:\\Data << Dir >>", "   ソ << Dir >>", "     機能 << Dir >>",
                      "       表 << Dir >>"};
  Lines withoutFiles;
  for (const std::string& line : Body())
    if (line.find("★") == std::string::npos) withoutFiles.push_back(line);
  EXPECT_EQ(withoutFiles, folders);
  EXPECT_EQ(Body().size(), folders.size() + 4);

  // Every copy is found again under its folder.
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), folders);
}

}  // namespace
}  // namespace engine_tests
