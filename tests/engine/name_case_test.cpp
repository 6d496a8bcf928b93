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


// The copy a run compares is the one the medium's own look-up would give:
// the file of the source's very name, else the first whose name differs
// from it only in case, ASCII and full-width letters alike.
TEST_F(NameCaseTest, TheCopyComparedIsTheOneOfTheSameNameElseOfAnotherCase) {
  struct Case {
    const char* what;
    std::string source;
    std::vector<std::pair<std::string, std::string>> onMedium;  // name, content
    bool copied;
    Names after;
  };
  const std::vector<Case> cases{
      {"the same in upper case", "a.txt", {{"A.TXT", "alpha"}}, false, {"A.TXT"}},
      {"another in upper case", "a.txt", {{"A.TXT", "old"}}, true, {"A.TXT"}},
      {"its own name differs, the other case matches", "a.txt",
       {{"a.txt", "old"}, {"A.TXT", "alpha"}}, true, {"A.TXT", "a.txt"}},
      {"its own name matches, the other case differs", "a.txt",
       {{"a.txt", "alpha"}, {"A.TXT", "old"}}, false, {"A.TXT", "a.txt"}},
      // U+FF41 on c:, U+FF21 on the medium.
      {"full-width letters in the other case", "\xEF\xBD\x81.txt",
       {{"\xEF\xBC\xA1.txt", "alpha"}}, false, {"\xEF\xBC\xA1.txt"}},
      // U+FF21 on c:; U+FF41 and U+FF22 on the medium, listed in an order
      // that is not that of their folded names.
      {"full-width letters among others", "\xEF\xBC\xA1.txt",
       {{"\xEF\xBD\x81.txt", "alpha"}, {"\xEF\xBC\xA2.txt", "old"}}, false,
       {"\xEF\xBD\x81.txt", "\xEF\xBC\xA2.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(drives_.Host('c', "Data"));
    std::filesystem::remove_all(drives_.Host('e', "Data"));
    engine::FolderList.Lines.Clear();
    List({"DIR=C:\\Data"});
    Source("Data/" + c.source, "alpha");
    for (const auto& [name, content] : c.onMedium) {
      const std::string path = drives_.Host('e', "Data/" + name);
      testing_support::WriteHostFile(path, content);
      testing_support::SetHostMTime(path, kFileTime);
    }
    Run();
    EXPECT_EQ(Body().size(), c.copied ? 2u : 1u);
    EXPECT_EQ(NamesIn("Data"), c.after);
  }
}

}  // namespace
}  // namespace engine_tests
