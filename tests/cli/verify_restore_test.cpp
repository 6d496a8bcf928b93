// "verify [--content]" and "restore" through the executable, on a medium
// that a backup has just filled.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "cli_sandbox.h"
#if !defined(_WIN32)
#include "faulty_fuse.h"
#include "platform/posix/local_time.h"
#include "private_mounts.h"
#endif

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::MakeHostDirs;
using testing_support::ReadHostFile;
using testing_support::SetHostMTime;
using testing_support::WriteHostFile;
using Texts = std::vector<std::string>;

// Host paths are UTF-8; to std::filesystem a plain string is in the ANSI
// code page on Windows.
fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}
std::string Utf8Of(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// Every file under root by its relative path: content, modification time
// and permission bits.
struct FileState {
  std::string content;
  fs::file_time_type time;
  fs::perms perms;
  bool operator==(const FileState&) const = default;
};
std::map<std::string, FileState> TreeState(const std::string& root) {
  std::map<std::string, FileState> files;
  for (const auto& entry : fs::recursive_directory_iterator(PathOf(root))) {
    if (!entry.is_regular_file()) continue;
    files[Utf8Of(fs::relative(entry.path(), PathOf(root)))] = {
        ReadHostFile(Utf8Of(entry.path())), entry.last_write_time(),
        entry.status().permissions()};
  }
  return files;
}

class VerifyAndRestore : public testing::Test {
 public:
  std::string Source(const std::string& relative) const {
    return cli_.Host('c', "src/Data/" + relative);
  }
  std::string Copy(const std::string& relative) const {
    return cli_.Host('e', "Data/" + relative);
  }

 protected:
  // C:\src\Data holds a.txt (read-only) and Sub\b.txt; the medium lists it
  // and holds their copies.
  void SetUp() override {
    WriteHostFile(Source("a.txt"), "alpha");
    WriteHostFile(Source("Sub/b.txt"), "bravo!");
    SetHostMTime(Source("a.txt"), {2004, 1, 20, 9, 0, 0});
    SetHostMTime(Source("Sub/b.txt"), {2004, 1, 21, 10, 0, 0});
    ASSERT_EQ(chmod(Source("a.txt").c_str(), 0444), 0);
    cli_.PrepareMedium("DIR=C:\\src\\Data\r\n");
    const ProcessResult backup = cli_.Run({"backup"});
    ASSERT_EQ(backup.exitCode, 0) << backup.err;
    fs::remove(cli_.ExeFile("Muravelt.log"));
    fs::remove(cli_.ExeFile("Muravelt.pad"));
  }

  CliSandbox cli_;
};

struct VerifyCase {
  const char* name;
  std::function<void(const VerifyAndRestore&)> change;  // on the medium or the source
  std::vector<std::string> args;
  int exitCode;
  Texts lines;  // the summary last
};

void PrintTo(const VerifyCase& c, std::ostream* os) { *os << c.name; }

class Verify : public VerifyAndRestore, public testing::WithParamInterface<VerifyCase> {};

TEST_P(Verify, ReportsEachProblemUnderItsFoldersAndWritesNothing) {
  const VerifyCase& c = GetParam();
  if (c.change) c.change(*this);
  const auto medium = TreeState(cli_.Host('e'));

  const ProcessResult result = cli_.Run(c.args);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
  EXPECT_EQ(Lines(result.out), c.lines);
  EXPECT_EQ(TreeState(cli_.Host('e')), medium);
  EXPECT_FALSE(fs::exists(cli_.ExeFile("Muravelt.log")));
  EXPECT_FALSE(fs::exists(cli_.ExeFile("Muravelt.pad")));
}

// A copy whose bytes changed but kept its size and time.
void ChangeContentOnly(const std::string& copy) {
  const auto time = fs::last_write_time(copy);
  WriteHostFile(copy, "brave!");
  fs::last_write_time(copy, time);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Verify,
    testing::Values(
        VerifyCase{"Matches", nullptr, {"verify"}, 0,
                   {"2 files checked, 0 bytes read, 0 problems"}},
        // Both files read, each against its copy: 2 x (5 + 6) bytes.
        VerifyCase{"MatchesByContent", nullptr, {"verify", "--content"}, 0,
                   {"2 files checked, 22 bytes read, 0 problems"}},
        VerifyCase{"ContentChangedPassesTheTimeAndSizeTest",
                   [](const VerifyAndRestore& f) {
                     ChangeContentOnly(f.Copy("Sub/b.txt"));
                   },
                   {"verify"}, 0,
                   {"2 files checked, 0 bytes read, 0 problems"}},
        VerifyCase{"ContentChangedFoundByContent",
                   [](const VerifyAndRestore& f) {
                     ChangeContentOnly(f.Copy("Sub/b.txt"));
                   },
                   {"verify", "--content"}, 6,
                   {"C:\\src\\Data << Dir >>", "   Sub << Dir >>", "     b.txt ×内容が違う",
                    "2 files checked, 22 bytes read, 1 problem"}},
        VerifyCase{"CopyMissing",
                   [](const VerifyAndRestore& f) {
                     // The copy is read-only as its source; Windows refuses to
                     // delete it otherwise.
                     fs::permissions(f.Copy("a.txt"), fs::perms::owner_write,
                                     fs::perm_options::add);
                     fs::remove(f.Copy("a.txt"));
                   },
                   {"verify", "--content"}, 6,
                   {"C:\\src\\Data << Dir >>", "   a.txt ×メディアにコピーが無い",
                    "2 files checked, 12 bytes read, 1 problem"}},
        VerifyCase{"MirrorFolderMissing",
                   [](const VerifyAndRestore& f) { fs::remove_all(f.Copy("Sub")); },
                   {"verify"}, 6,
                   {"C:\\src\\Data << Dir >>", "   Sub << Dir >>",
                    "     b.txt ×メディアにコピーが無い",
                    "2 files checked, 0 bytes read, 1 problem"}},
        VerifyCase{"SourceNewerThanItsCopy",
                   [](const VerifyAndRestore& f) {
                     SetHostMTime(f.Source("Sub/b.txt"), {2004, 2, 1, 0, 0, 0});
                   },
                   {"verify"}, 6,
                   {"C:\\src\\Data << Dir >>", "   Sub << Dir >>",
                    "     b.txt ×日付かサイズが違う",
                    "2 files checked, 0 bytes read, 1 problem"}},
        // The walk's own reasons, as the backup's report words them.
        VerifyCase{"SourceNamedLikeTheTemporaryCopy",
                   [](const VerifyAndRestore& f) {
                     WriteHostFile(f.Source("~mvcopy.tmp"), "left over");
                   },
                   {"verify"}, 6,
                   {"C:\\src\\Data << Dir >>", "   ~mvcopy.tmp ×一時ファイルの名前",
                    "2 files checked, 0 bytes read, 1 problem"}},
        VerifyCase{"MirrorFolderIsAFile",
                   [](const VerifyAndRestore& f) {
                     fs::remove_all(f.Copy("Sub"));
                     WriteHostFile(f.Copy("Sub"), "no folder");
                   },
                   {"verify"}, 6,
                   {"C:\\src\\Data << Dir >>", "   Sub ×コピー先がフォルダでない",
                    "1 file checked, 0 bytes read, 1 problem"}},
        // Nothing on the medium is ever deleted, so extra files are normal.
        VerifyCase{"ExtraFilesOnTheMediumAreNoProblem",
                   [](const VerifyAndRestore& f) {
                     WriteHostFile(f.Copy("old.txt"), "deleted from the source");
                   },
                   {"verify", "--content"}, 0,
                   {"2 files checked, 22 bytes read, 0 problems"}}),
    [](const testing::TestParamInfo<VerifyCase>& p) { return p.param.name; });

TEST_F(VerifyAndRestore, VerifyTellsACopyThatCannotBeRead) {
  // Root reads any file: the check runs as an unprivileged user.
  const std::vector<std::string> asUser{"setpriv", "--reuid=65534", "--regid=65534",
                                        "--clear-groups"};
  std::vector<std::string> probe = asUser;
  probe.push_back("true");
  if (RunProcess(probe).exitCode != 0)
    GTEST_SKIP() << "setpriv cannot switch to an unprivileged user here";
  // The sandbox open to that user, the program folder writable so that the
  // program keeps its files there; only the copy is closed to it.
  const fs::path root = fs::path(cli_.Host('c')).parent_path();
  fs::permissions(root, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(cli_.ExeFile(""), fs::perms::all, fs::perm_options::add);
  ASSERT_EQ(chmod(Copy("Sub/b.txt").c_str(), 0), 0);

  std::vector<std::string> argv = asUser;
  argv.insert(argv.end(), {cli_.Exe(), "verify", "--content"});
  const ProcessResult result = RunProcess(argv);
  EXPECT_EQ(result.exitCode, 6) << result.err;
  const Texts lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 4u) << result.out;
  EXPECT_EQ(lines[2].rfind("     b.txt ×コピーを読めない (", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "2 files checked, 10 bytes read, 1 problem");

  // Without --content the copy is not opened.
  argv.pop_back();
  EXPECT_EQ(RunProcess(argv).exitCode, 0);
}

TEST_F(VerifyAndRestore, RestoreIntoANewFolderGivesBackTheSourceTree) {
  const ProcessResult planned =
      cli_.Run({"restore", "--dry-run", "e:\\Data", cli_.Host('c', "back")});
  ASSERT_EQ(planned.exitCode, 0) << planned.err;
  const Texts plan = Lines(planned.out);
  ASSERT_EQ(plan.size(), 3u) << planned.out;
  EXPECT_EQ(plan[0], "              5  e:\\Data\\a.txt");
  EXPECT_EQ(plan[1], "              6  e:\\Data\\Sub\\b.txt");
  EXPECT_EQ(plan[2].rfind("2 files, 11 bytes to copy; ", 0), 0u) << plan[2];
  EXPECT_FALSE(fs::exists(cli_.Host('c', "back")));

  // A drive path does as well as a host path.
  const ProcessResult restored = cli_.Run({"restore", "e:\\Data", "C:\\back"});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(Lines(restored.out),
            (Texts{"e:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00", "   Sub << Dir >>",
                    "     b.txt ★2004-01-21 10:00:00"}));
  // Content, time and read-only bit as the source has them; no temporary
  // file left; no log.
  EXPECT_EQ(TreeState(cli_.Host('c', "back")), TreeState(cli_.Host('c', "src/Data")));
  EXPECT_FALSE(fs::exists(cli_.ExeFile("Muravelt.log")));
}

TEST_F(VerifyAndRestore, RestoreIntoAnEmptyFolder) {
  fs::create_directories(cli_.Host('c', "back"));
  const ProcessResult restored = cli_.Run({"restore", cli_.Host('e', "Data"), cli_.Host('c', "back")});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(TreeState(cli_.Host('c', "back")), TreeState(cli_.Host('c', "src/Data")));
}

TEST_F(VerifyAndRestore, RestoreRefusesATargetItCouldHarm) {
  WriteHostFile(cli_.Host('c', "back/keep.txt"), "mine");
  const struct {
    std::string target;
    std::string message;
  } cases[] = {
      {cli_.Host('c', "back"), "is not empty"},
      {cli_.Host('c', "back/keep.txt"), "is a file"},
      {cli_.Host('c', "none/back"), "its parent folder does not exist"},
      {"e:\\Data\\Back", "lies inside the folder"},
      {"e:\\Data", "is not empty"},
  };
  const auto medium = TreeState(cli_.Host('e'));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    for (const char* dryRun : {"--dry-run", ""}) {
      std::vector<std::string> args{"restore", "e:\\Data", c.target};
      if (*dryRun) args.insert(args.begin() + 1, dryRun);
      const ProcessResult result = cli_.Run(args);
      EXPECT_EQ(result.exitCode, 2);
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
      EXPECT_EQ(result.out, "");
    }
  }
  EXPECT_EQ(ReadHostFile(cli_.Host('c', "back/keep.txt")), "mine");
  EXPECT_EQ(fs::directory_iterator(cli_.Host('c', "back"))->path().filename(), "keep.txt");
  EXPECT_FALSE(fs::exists(cli_.Host('c', "none")));
  EXPECT_EQ(TreeState(cli_.Host('e')), medium);
}

// 表 ends in the byte of "\" (0x95 0x5C): a folder named so is one name,
// as the folder restored, as the target and as the target's parent.
#if !defined(_WIN32)
// The mirror folder on a failing medium, its reading broken off with EIO
// after a.txt (a FUSE folder of the test's own in its place): the medium's
// failure for what writes to it or checks it, a folder cut short for a
// restore from it.
TEST_F(VerifyAndRestore, AMirrorFolderWhoseReadingBreaksOff) {
  if (!testing_support::RunInPrivateMounts()) return;
  const testing_support::FaultyFuse medium(
      cli_.Host('e', "Data"),
      {{.path = "a.txt", .content = "alpha"}, {.path = "b.txt", .content = "bravo"}},
      platform::posix::TimeOfLocal({2004, 1, 20, 9, 0, 0}).value(), 1);
  if (!medium.Problem().empty()) GTEST_SKIP() << medium.Problem();
  const std::string stop = "   a.txt ×コピー先の一覧を読めない (I/O ﾃﾞﾊﾞｲｽ ｴﾗｰです)";

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"verify"}, {"backup"}, {"backup", "--dry-run"}}) {
    const ProcessResult result = cli_.Run(args);
    EXPECT_EQ(result.exitCode, 4) << args.back() << ": " << result.out << result.err;
    if (args.size() == 1) {  // the report's lines; a dry run lists files alone
      EXPECT_NE(result.out.find(stop), std::string::npos) << args[0] << ": " << result.out;
    }
  }

  const ProcessResult restored = cli_.Run({"restore", "e:\\Data", "C:\\back"});
  EXPECT_EQ(restored.exitCode, 6) << restored.err;
  const Texts lines = Lines(restored.out);
  ASSERT_GE(lines.size(), 3u) << restored.out;
  EXPECT_EQ(Texts(lines.begin(), lines.begin() + 3),
            (Texts{"e:\\Data << Dir >>", "e:\\Data ×一覧を最後まで読めない (I/O ﾃﾞﾊﾞｲｽ ｴﾗｰです)",
                   "   a.txt ★2004-01-20 09:00:00"}));
  EXPECT_EQ(ReadHostFile(cli_.Host('c', "back/a.txt")), "alpha");
  EXPECT_FALSE(fs::exists(cli_.Host('c', "back/b.txt")));
}
#endif

TEST(RestoreNames, AFolderNameEndingInTheByteOfABackslash) {
  CliSandbox cli;
  WriteHostFile(cli.Host('e', "予定表/memo.txt"), "memo");
  WriteHostFile(cli.Host('e', "予定表/Sub/b.txt"), "bravo!");
  SetHostMTime(cli.Host('e', "予定表/memo.txt"), {2004, 1, 20, 9, 0, 0});
  SetHostMTime(cli.Host('e', "予定表/Sub/b.txt"), {2004, 1, 21, 10, 0, 0});
  MakeHostDirs(cli.Host('c', "一覧表"));
  MakeHostDirs(cli.Host('c', "機能"));
  const auto medium = TreeState(cli.Host('e'));

  const struct {
    std::string source;
    std::string target;
    std::string restored;  // the target's host folder, under c
  } cases[] = {
      {"e:\\予定表", "C:\\新しい表", "新しい表"},
      {"e:\\予定表\\", "C:\\一覧表\\", "一覧表"},  // empty; both with a "\"
      {"e:\\予定表", "C:\\機能\\中", "機能/中"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const ProcessResult planned = cli.Run({"restore", "--dry-run", c.source, c.target});
    ASSERT_EQ(planned.exitCode, 0) << planned.err;
    const Texts plan = Lines(planned.out);
    ASSERT_EQ(plan.size(), 3u) << planned.out;
    EXPECT_EQ(plan[0], "              4  e:\\予定表\\memo.txt");
    EXPECT_EQ(plan[1], "              6  e:\\予定表\\Sub\\b.txt");

    const ProcessResult restored = cli.Run({"restore", c.source, c.target});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_EQ(Lines(restored.out),
              (Texts{"e:\\予定表 << Dir >>", "   memo.txt ★2004-01-20 09:00:00",
                     "   Sub << Dir >>", "     b.txt ★2004-01-21 10:00:00"}));
    EXPECT_EQ(TreeState(cli.Host('c', c.restored)), TreeState(cli.Host('e', "予定表")));
  }

  const ProcessResult inside = cli.Run({"restore", "e:\\予定表", "e:\\予定表\\中"});
  EXPECT_EQ(inside.exitCode, 2);
  EXPECT_NE(inside.err.find("lies inside the folder"), std::string::npos) << inside.err;
  EXPECT_EQ(TreeState(cli.Host('e')), medium);
}

}  // namespace
}  // namespace cli_test
