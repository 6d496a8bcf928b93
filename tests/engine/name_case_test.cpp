// A backup on a medium whose file system tells names apart by case finds
// folders and copies as Windows does, without regard to case.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "run_fixture.h"

namespace engine_tests {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Names = std::set<std::string>;

class NameCaseTest : public RunFixture {
 protected:
  Names NamesIn(const std::string& relative) const {
    Names names;
    for (const auto& entry : fs::directory_iterator(drives_.Host('e', relative)))
      names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(NameCaseTest, AListedFolderTypedInAnotherCaseIsBackedUp) {
  List({"DIR=C:\\work\\DATA"});
  Source("Work/Data/a.txt", "alpha");
  Run();
  EXPECT_EQ(Body(), (Lines{"C:\\work\\DATA << Dir >>", "   a.txt ★2004-01-20 09:00:00"}));
  EXPECT_EQ(Medium("DATA/a.txt"), "alpha");

  Run();  // the copy is found again: nothing to do
  EXPECT_EQ(Body(), (Lines{"C:\\work\\DATA << Dir >>"}));
}

TEST_F(NameCaseTest, ASourceRenamedInCaseReplacesItsCopyUnderTheOldName) {
  List({"DIR=C:\\Data"});
  Source("Data/Report.txt", "first");
  Source("Data/Sub/b.txt", "b");
  Run();

  fs::rename(drives_.Host('c', "Data/Report.txt"), drives_.Host('c', "Data/REPORT.TXT"));
  fs::rename(drives_.Host('c', "Data/Sub"), drives_.Host('c', "Data/SUB"));
  Source("Data/REPORT.TXT", "second", {2004, 1, 21, 9, 0, 0});
  Source("Data/SUB/c.txt", "c");
  Run();
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   REPORT.TXT ★2004-01-21 09:00:00",
                           "   SUB << Dir >>", "     c.txt ★2004-01-20 09:00:00"}));
  EXPECT_EQ(NamesIn("Data"), (Names{"Report.txt", "Sub"}));
  EXPECT_EQ(NamesIn("Data/Sub"), (Names{"b.txt", "c.txt"}));
  EXPECT_EQ(Medium("Data/Report.txt"), "second");
}

TEST_F(NameCaseTest, OfNamesThatDifferOnlyInCaseTheFirstIsBackedUpEveryRun) {
  List({"DIR=C:\\Data"});
  Source("Data/report.txt", "draft", {2004, 1, 19, 9, 0, 0});
  Source("Data/Report.txt", "final");
  Source("Data/sub/a.txt", "lower");
  Source("Data/Sub/b.txt", "upper");
  const Lines first{"C:\\Data << Dir >>",
                    "   Report.txt ★2004-01-20 09:00:00",
                    "   report.txt ×名前が大文字小文字だけ違う",
                    "   Sub << Dir >>",
                    "     b.txt ★2004-01-20 09:00:00",
                    "   sub ×名前が大文字小文字だけ違う"};
  Run();
  EXPECT_EQ(Body(), first);
  EXPECT_TRUE(state_->SomeNotBackedUp);
  EXPECT_EQ(NamesIn("Data"), (Names{"Report.txt", "Sub"}));
  EXPECT_EQ(Medium("Data/Report.txt"), "final");

  // The same choice again: the copy matches, the other is refused again.
  Run();
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   report.txt ×名前が大文字小文字だけ違う",
                           "   Sub << Dir >>", "   sub ×名前が大文字小文字だけ違う"}));
  EXPECT_EQ(Medium("Data/Report.txt"), "final");
}

}  // namespace
}  // namespace engine_tests
