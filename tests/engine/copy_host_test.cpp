// The copy of one file against the real host (Linux): the permissions a
// copy gets, a source another program locks, a source that turned into a
// FIFO, and a medium that turns read-only in the middle of a run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/error_codes.h"
#include "platform/errors.h"
#include "private_mount.h"
#include "run_fixture.h"
#include "scoped_env.h"

namespace engine_tests {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

std::string Reason(int code) { return " (" + platform::SystemErrorText(code) + ")"; }

// Runs then, once, as the source whose path ends with "\b.txt" is opened.
template <class Then>
class AtOpenOfB : public platform::EnvWrapper {
 public:
  explicit AtOpenOfB(Then then) : EnvWrapper(platform::Env::Default()), then_(then) {}
  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    if (!done_ && p.ends_with("\\b.txt")) {
      done_ = true;
      then_();
    }
    return target()->FileOpen(p, a, s);
  }

 private:
  Then then_;
  bool done_ = false;
  testing_support::ScopedEnv installed_{this};
};

class CopyHostTest : public RunFixture {
 protected:
  void ThreeFiles() {
    List({"DIR=C:\\Data"});
    Source("Data/a.txt", "alpha");
    Source("Data/b.txt", "bravo, newer");
    Source("Data/c.txt", "charlie");
    testing_support::WriteHostFile(drives_.Host('e', "Data/b.txt"), "old b");
  }
};

TEST_F(CopyHostTest, APrivateSourcesCopyStaysPrivate) {
  List({"DIR=C:\\Data"});
  Source("Data/p.txt", "private");
  ASSERT_EQ(::chmod(drives_.Host('c', "Data/p.txt").c_str(), 0600), 0);
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  struct stat st{};
  ASSERT_EQ(::stat(drives_.Host('e', "Data/p.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(CopyHostTest, ASourceAnotherProgramLocksIsALineAndTheNextFileIsCopied) {
  ThreeFiles();
  const int held = ::open(drives_.Host('c', "Data/b.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  ::close(held);
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00",
                           "   b.txt ×オープン失敗" + Reason(platform::kErrSharingViolation) +
                               " 前のコピーを残した",
                           "   c.txt ★2004-01-20 09:00:00"}));
  EXPECT_EQ(Medium("Data/b.txt"), "old b");
}

TEST_F(CopyHostTest, ASourceThatBecameAFifoIsALineAndDoesNotHang) {
  ThreeFiles();
  const std::string b = drives_.Host('c', "Data/b.txt");
  auto toFifo = [b] {
    fs::remove(b);
    ASSERT_EQ(::mkfifo(b.c_str(), 0600), 0);
  };
  {
    AtOpenOfB<decltype(toFifo)> swapped(toFifo);
    EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  }
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00",
                           "   b.txt ×オープン失敗" + Reason(platform::kErrAccessDenied) +
                               " 前のコピーを残した",
                           "   c.txt ★2004-01-20 09:00:00"}));
  EXPECT_EQ(Medium("Data/b.txt"), "old b");
}

TEST_F(CopyHostTest, ANameOver240BytesIsALineAndTheNextFileIsCopied) {
  List({"DIR=C:\\Data"});
  // "C:\Data\" and "e:\Data\" + 233 bytes: 241.
  const std::string longName = std::string(229, 'n') + ".txt";
  Source("Data/" + longName, "long");
  Source("Data/z.txt", "zulu");
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   " + longName + " ×ファイル名が異常に長い",
                           "   z.txt ★2004-01-20 09:00:00"}));
  EXPECT_TRUE(state_->SomeNotBackedUp);
}

// A link on the medium named as a copy's leftover is no leftover of the
// program's: neither it nor what it leads to is deleted.
TEST_F(CopyHostTest, ALinkNamedAsALeftoverStaysAndSoDoesItsTarget) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");
  const std::string target = drives_.Host('c', "precious.txt");
  testing_support::WriteHostFile(target, "mine");
  testing_support::MakeHostDirs(drives_.Host('e', "Data"));
  const std::string link = drives_.Host('e', "Data/~mv00aa00aa.tmp");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  struct stat st;
  EXPECT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_EQ(testing_support::ReadHostFile(target), "mine");
}

// On a tmpfs medium the copy keeps its source's time to the nanosecond,
// and the next run copies nothing.
TEST_F(CopyHostTest, ACopyOnTmpfsKeepsItsSourcesTimeToTheNanosecond) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");
  const std::string source = drives_.Host('c', "Data/a.txt");
  testing_support::SetHostMTime(source, {2004, 1, 20, 9, 0, 7}, 123456789);
  const int r = testing_support::RunWithPrivateMount(
      "tmpfs", "size=256k", [&](const std::string& folder) -> int {
        drives_.MapTo('e', folder);
        CHILD_CHECK(Run() == engine::RunOutcome::Complete);
        struct stat in, out;
        CHILD_CHECK(::stat(source.c_str(), &in) == 0);
        CHILD_CHECK(::stat((folder + "/Data/a.txt").c_str(), &out) == 0);
        CHILD_CHECK(out.st_mtim.tv_sec == in.st_mtim.tv_sec);
        CHILD_CHECK(out.st_mtim.tv_nsec == 123456789);
        CHILD_CHECK(Run() == engine::RunOutcome::Complete);
        CHILD_CHECK(Body() == (Lines{"C:\\Data << Dir >>"}));
        return 0;
      });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

TEST_F(CopyHostTest, AMediumThatTurnsReadOnlyStopsTheRun) {
  ThreeFiles();
  const int r = testing_support::RunWithPrivateMount(
      "tmpfs", "size=256k", [this](const std::string& folder) -> int {
        fs::create_directories(folder + "/Data");
        testing_support::WriteHostFile(folder + "/Data/b.txt", "old b");
        drives_.MapTo('e', folder);
        auto remount = [folder] {
          ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
        };
        engine::RunOutcome outcome;
        {
          AtOpenOfB<decltype(remount)> turned(remount);
          outcome = Run();
        }
        CHILD_CHECK(outcome == engine::RunOutcome::WriteFailed);
        const std::string failed = "   b.txt ×書込み失敗" + Reason(platform::kErrWriteProtect) +
                                   " 前のコピーを残した";
        CHILD_CHECK(Body() == (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00",
                                     failed}));
        CHILD_CHECK(state_->WriteFailure == failed);
        CHILD_CHECK(testing_support::ReadHostFile(folder + "/Data/b.txt") == "old b");
        CHILD_CHECK(!fs::exists(folder + "/Data/c.txt"));
        return 0;
      });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

}  // namespace
}  // namespace engine_tests
