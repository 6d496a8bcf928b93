#include <gtest/gtest.h>

#include <filesystem>

#include "run_fixture.h"

namespace engine_tests {
namespace {

using Lines = std::vector<std::string>;
using platform::DateTime;
using platform::ToDos;

class BackupRunTest : public RunFixture {
 protected:
  // The tree of the reference example.
  void ExampleTree() {
    engine::FolderList.Comment = "Photos";
    List({"DIR=C:\\Work\\Data"});
    Source("Work/Data/a.txt", "alpha", {2004, 1, 20, 9, 0, 0});
    Source("Work/Data/Sub/b.txt", "bravo!", {2004, 1, 21, 10, 0, 0});
  }
};

TEST_F(BackupRunTest, ReportsTheExampleRun) {
  ExampleTree();
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(view_->lines, (Lines{
                              "",
                              "***  Muravelt  2004-01-24 / 10:15:30  ***",
                              "コメント： Photos",
                              "C:\\Work\\Data << Dir >>",
                              "   a.txt ★2004-01-20 09:00:00",
                              "   Sub << Dir >>",
                              "     b.txt ★2004-01-21 10:00:00",
                          }));
  EXPECT_EQ(Medium("Data/a.txt"), "alpha");
  EXPECT_EQ(Medium("Data/Sub/b.txt"), "bravo!");
  EXPECT_EQ(Find("e:\\Data\\a.txt").Time, ToDos({2004, 1, 20, 9, 0, 0}));
  EXPECT_EQ(Find("e:\\Data\\Sub\\b.txt").Time, ToDos({2004, 1, 21, 10, 0, 0}));

  // The fields show what was entered and copied last; every listed and
  // every handled entry lets events through, every handled one refreshes.
  EXPECT_EQ(view_->sourceFolder, "C:\\Work\\Data\\Sub");
  EXPECT_EQ(view_->destinationFolder, "e:\\Data\\Sub");
  EXPECT_EQ(view_->fileName, "b.txt");
  EXPECT_EQ(view_->pumps, 6);
  EXPECT_EQ(view_->gaugeRefreshes, 3);
  EXPECT_EQ(state_->Depth, 0);
}

TEST_F(BackupRunTest, CopiesOnlyWhatDiffersInTimeOrSize) {
  ExampleTree();
  Run();

  Run();
  EXPECT_EQ(Body(), (Lines{"コメント： Photos", "C:\\Work\\Data << Dir >>",
                           "   Sub << Dir >>"}));

  // Same size and time: not seen as changed.
  Source("Work/Data/a.txt", "ALPHA", {2004, 1, 20, 9, 0, 0});
  // Same time, other size: copied again.
  Source("Work/Data/Sub/b.txt", "bravo!!", {2004, 1, 21, 10, 0, 0});
  // Newer time, same size: copied again.
  Source("Work/Data/Sub/c.txt", "c", {2004, 1, 22, 8, 30, 0});
  Run();
  Run();  // a.txt is still skipped; nothing new
  Source("Work/Data/Sub/c.txt", "C", {2004, 1, 22, 8, 30, 2});
  Run();
  EXPECT_EQ(Body(), (Lines{"コメント： Photos", "C:\\Work\\Data << Dir >>",
                           "   Sub << Dir >>", "     c.txt ★2004-01-22 08:30:02"}));
  EXPECT_EQ(Medium("Data/a.txt"), "alpha");
  EXPECT_EQ(Medium("Data/Sub/b.txt"), "bravo!!");
  EXPECT_EQ(Medium("Data/Sub/c.txt"), "C");
}

// Where the medium keeps finer times than DOS (the test drives' file
// system; Wine's folders as NTFS), the copy and the restored file keep
// the source's time to the system's tick; the skip test still matches
// DOS date-times, so the next run copies nothing.
TEST_F(BackupRunTest, CopiesAndRestoresKeepTheSourcesExactTime) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha", {2004, 1, 20, 9, 0, 7});
  testing_support::SetHostMTime(drives_.Host('c', "Data/a.txt"), {2004, 1, 20, 9, 0, 7},
                                123456700);
  const auto stampOf = [](const std::string& path) {
    platform::Env* env = platform::Env::Default();
    const std::int32_t h = env->FileOpen(path, platform::Access::Read, platform::Share::DenyWrite);
    platform::FileStamp stamp;
    EXPECT_TRUE(h > 0 && env->FileGetStamp(h, &stamp)) << path;
    env->FileClose(h);
    return stamp.modified;
  };
  const std::int64_t source = stampOf("C:\\Data\\a.txt");
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:06"}));
  EXPECT_EQ(stampOf("e:\\Data\\a.txt"), source);
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>"}));

  state_ = std::make_unique<engine::RunState>();
  view_ = std::make_unique<testing_support::RecordingView>(*state_, 0);
  EXPECT_EQ(engine::BackupRun(Context(), *state_, *view_).RestoreFolder("e:\\Data", "C:\\Back"),
            engine::RunOutcome::Complete);
  EXPECT_EQ(stampOf("C:\\Back\\a.txt"), source);
}

TEST_F(BackupRunTest, KeepsFileAttributesButNotFolderAttributes) {
  List({"DIR=C:\\Data"});
  Source("Data/hidden.txt", "h");
  Source("Data/system.txt", "s");
  Source("Data/readonly.txt", "r");
  testing_support::MakeHostDirs(drives_.Host('c', "Data/Folder"));
  platform::Env* env = platform::Env::Default();
  ASSERT_TRUE(env->FileSetAttr("c:\\Data\\hidden.txt", platform::faHidden));
  ASSERT_TRUE(env->FileSetAttr("c:\\Data\\system.txt", platform::faSysFile));
  ASSERT_TRUE(env->FileSetAttr("c:\\Data\\readonly.txt", platform::faReadOnly));
  ASSERT_TRUE(env->FileSetAttr("c:\\Data\\Folder", platform::faHidden | platform::faDirectory));
  if (!(env->FileGetAttr("c:\\Data\\hidden.txt") & platform::faHidden))
    GTEST_SKIP() << "the temporary folder cannot keep hidden and system flags";

  Run();
  constexpr std::int32_t kFlags = platform::faReadOnly | platform::faHidden |
                                  platform::faSysFile | platform::faDirectory;
  EXPECT_EQ(env->FileGetAttr("e:\\Data\\hidden.txt") & kFlags, platform::faHidden);
  EXPECT_EQ(env->FileGetAttr("e:\\Data\\system.txt") & kFlags, platform::faSysFile);
  EXPECT_EQ(env->FileGetAttr("e:\\Data\\readonly.txt") & kFlags, platform::faReadOnly);
  EXPECT_EQ(env->FileGetAttr("e:\\Data\\Folder") & kFlags, platform::faDirectory);
  EXPECT_EQ(Medium("Data/readonly.txt"), "r");
}

TEST_F(BackupRunTest, ListedFoldersGoUnderTheirLastNames) {
  drives_.Map('d', platform::DriveKind::Fixed);
  List({"CMT=only a comment on line 1", "DIR=C:\\Missing", "; DIR=C:\\A\\Data",
        "DIR=C:\\A\\Data", "DIR = C:\\A", "dir=d:\\B\\Data\\"});
  Source("A/Data/one.txt", "1");
  testing_support::WriteHostFile(drives_.Host('d', "B/Data/two.txt"), "2");
  testing_support::SetHostMTime(drives_.Host('d', "B/Data/two.txt"), kFileTime);
  testing_support::WriteHostFile(drives_.Host('d', "top.txt"), "t");
  testing_support::SetHostMTime(drives_.Host('d', "top.txt"), kFileTime);
  testing_support::WriteHostFile(drives_.Host('e', "Data/kept.txt"), "old");

  Run();
  EXPECT_EQ(Body(), (Lines{
                        "C:\\A\\Data << Dir >>",
                        "   one.txt ★2004-01-20 09:00:00",
                        "d:\\B\\Data\\ << Dir >>",
                        "   two.txt ★2004-01-20 09:00:00",
                    }));
  EXPECT_FALSE(platform::Env::Default()->DirectoryExists("e:\\Missing"));
  EXPECT_EQ(Medium("Data/one.txt"), "1");
  EXPECT_EQ(Medium("Data/kept.txt"), "old");  // nothing is removed
  EXPECT_EQ(Medium("two.txt"), "2");          // "d:\B\Data\" has no last name
}

// Two listed folders whose mirrors are one folder of the medium would
// replace each other's files at every run: the second one is not backed up.
TEST_F(BackupRunTest, ListedFoldersThatShareAMirrorFolder) {
  drives_.Map('d', platform::DriveKind::Fixed);
  struct Case {
    const char* name;
    std::vector<const char*> list;
    Lines body;
    bool someNotBackedUp;
    const char* copy;  // on the medium, with the first folder's content
    const char* content;
  };
  const Case cases[] = {
      {"same last name",
       {"DIR=C:\\home\\Photos", "DIR=C:\\home\\work\\Photos"},
       {"C:\\home\\Photos << Dir >>", "   p.jpg ★2004-01-20 09:00:00",
        "C:\\home\\work\\Photos ×コピー先が C:\\home\\Photos と同じ"},
       true, "Photos/p.jpg", "a photo of thirty megabytes"},
      {"a name that differs in case only",
       {"DIR=C:\\home\\Photos", "DIR=d:\\PHOTOS"},
       {"C:\\home\\Photos << Dir >>", "   p.jpg ★2004-01-20 09:00:00",
        "d:\\PHOTOS ×コピー先が C:\\home\\Photos と同じ"},
       true, "Photos/p.jpg", "a photo of thirty megabytes"},
      {"two that mirror into the root",
       {"DIR=d:\\", "DIR=C:\\home\\Photos\\"},
       {"d:\\ << Dir >>", "   PHOTOS << Dir >>", "     p.jpg ★2004-01-20 09:00:00",
        "C:\\home\\Photos\\ ×コピー先が d:\\ と同じ"},
       true, "PHOTOS/p.jpg", "tiny"},
      {"a missing folder claims no name",
       {"DIR=C:\\Missing\\Photos", "DIR=C:\\home\\work\\Photos"},
       {"C:\\home\\work\\Photos << Dir >>", "   p.jpg ★2004-01-20 09:00:00"},
       false, "Photos/p.jpg", "small"},
      {"the same folder listed again",
       {"DIR=C:\\home\\Photos", "DIR=C:\\home\\Photos"},
       {"C:\\home\\Photos << Dir >>", "   p.jpg ★2004-01-20 09:00:00"},
       false, "Photos/p.jpg", "a photo of thirty megabytes"},
  };
  Source("home/Photos/p.jpg", "a photo of thirty megabytes");
  Source("home/work/Photos/p.jpg", "small");
  testing_support::WriteHostFile(drives_.Host('d', "PHOTOS/p.jpg"), "tiny");
  testing_support::SetHostMTime(drives_.Host('d', "PHOTOS/p.jpg"), kFileTime);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : std::filesystem::directory_iterator(drives_.Host('e')))
      std::filesystem::remove_all(entry.path());
    engine::FolderList.Lines.Clear();
    for (const char* line : c.list) engine::FolderList.Lines.Add(line);

    EXPECT_EQ(Run(), engine::RunOutcome::Complete);
    EXPECT_EQ(Body(), c.body);
    EXPECT_EQ(state_->SomeNotBackedUp, c.someNotBackedUp);
    // The next run finds the copies of the first and copies nothing.
    EXPECT_EQ(Run(), engine::RunOutcome::Complete);
    Lines again = c.body;
    std::erase_if(again, [](const std::string& line) {
      return line.find("★") != std::string::npos;
    });
    EXPECT_EQ(Body(), again);
    EXPECT_EQ(state_->SomeNotBackedUp, c.someNotBackedUp);
    EXPECT_EQ(Medium(c.copy), c.content);
    EXPECT_FALSE(std::filesystem::exists(drives_.Host('e', "p.jpg")));
  }
}

class ReplaceProtectedCopyTest : public RunFixture,
                                 public ::testing::WithParamInterface<std::int32_t> {};

// The program's own read-only, hidden or system copy is replaced and the
// new one gets the flag again.
TEST_P(ReplaceProtectedCopyTest, ReplacesTheCopyAndKeepsTheFlag) {
  List({"DIR=C:\\Data"});
  Source("Data/f.txt", "v1");
  platform::Env* env = platform::Env::Default();
  ASSERT_TRUE(env->FileSetAttr("c:\\Data\\f.txt", GetParam()));
  if ((env->FileGetAttr("c:\\Data\\f.txt") & GetParam()) != GetParam())
    GTEST_SKIP() << "the temporary folder cannot keep this flag";
  Run();
  ASSERT_EQ(env->FileGetAttr("e:\\Data\\f.txt") & GetParam(), GetParam());
  // A newer time and other data: the copy has to be replaced.
  ASSERT_TRUE(env->FileSetAttr("c:\\Data\\f.txt", 0));
  testing_support::WriteHostFile(drives_.Host('c', "Data/f.txt"), "v2, longer");
  ASSERT_TRUE(env->FileSetAttr("c:\\Data\\f.txt", GetParam()));
  testing_support::SetHostMTime(drives_.Host('c', "Data/f.txt"), kRunTime);

  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_FALSE(state_->SomeNotBackedUp);
  EXPECT_EQ(Medium("Data/f.txt"), "v2, longer");
  EXPECT_EQ(env->FileGetAttr("e:\\Data\\f.txt") & GetParam(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Flags, ReplaceProtectedCopyTest,
                         ::testing::Values(platform::faReadOnly, platform::faHidden,
                                           platform::faSysFile));

}  // namespace
}  // namespace engine_tests
