// A run onto a real, small file system that fills up: a tmpfs of a few MB
// mounted in a private mount namespace. The first test runs itself again
// inside the namespace, the others in a child (private_mount.h); where the
// system does not allow one, they are skipped.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/error_codes.h"
#include "platform/errors.h"
#include "private_mount.h"
#include "process_runner.h"
#include "run_fixture.h"

namespace engine_tests {
namespace {

namespace fs = std::filesystem;

using testing_support::ProcessResult;
using testing_support::RunProcess;

constexpr const char* kMediumVariable = "MURAVELT_TEST_SMALL_MEDIUM";

class FullMediumTest : public RunFixture {};

TEST_F(FullMediumTest, TheCopyThatDoesNotFitLeavesThePreviousOneAndTheRunStops) {
  const char* medium = std::getenv(kMediumVariable);
  if (medium == nullptr) {
    const std::string mountPoint = drives_.Host('m');
    fs::create_directories(mountPoint);
    const std::string mount = "mount -t tmpfs -o size=1m tmpfs \"$0\"";
    if (RunProcess({"unshare", "-rm", "sh", "-c", mount, mountPoint}).exitCode != 0)
      GTEST_SKIP() << "no private mount namespace with a tmpfs here "
                      "(unshare -rm and mount -t tmpfs are refused)";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string filter =
        std::string("--gtest_filter=") +
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string inner = mount + " && " + kMediumVariable + "=\"$0\" exec \"$1\" \"$2\"";
    const ProcessResult run =
        RunProcess({"unshare", "-rm", "sh", "-c", inner, mountPoint, self, filter});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    return;
  }

  drives_.MapTo('e', medium);
  List({"DIR=C:\\Data", "DIR=C:\\More"});
  Source("Data/a.bin", std::string(300 * 1024, 'a'));
  Source("Data/b.bin", std::string(600 * 1024, 'b'));
  Source("Data/c.bin", std::string(600 * 1024, 'c'));
  Source("Data/d.txt", "small");
  Source("More/m.txt", "mike");
  testing_support::WriteHostFile(std::string(medium) + "/Data/c.bin", "old c");

  EXPECT_EQ(Run(), engine::RunOutcome::WriteFailed);
  ASSERT_EQ(Body().size(), 4u);
  EXPECT_EQ(Body()[1], "   a.bin ★2004-01-20 09:00:00");
  EXPECT_EQ(Body()[2], "   b.bin ★2004-01-20 09:00:00");
  EXPECT_EQ(Body()[3], "   c.bin ×書込み失敗 (ﾃﾞｨｽｸがいっぱいです) 前のコピーを残した");
  EXPECT_EQ(state_->WriteFailure, Body()[3]);
  platform::Env* env = platform::Env::Default();
  EXPECT_EQ(testing_support::ReadHostFile(std::string(medium) + "/Data/c.bin"), "old c");
  EXPECT_FALSE(TempLeftIn("e:\\Data"));
  EXPECT_FALSE(env->FileExists("e:\\Data\\d.txt"));
  EXPECT_FALSE(env->DirectoryExists("e:\\More"));
  EXPECT_EQ(testing_support::ReadHostFile(std::string(medium) + "/Data/b.bin"),
            std::string(600 * 1024, 'b'));
}

// Holds `copies` copies in step, so that all of them are under way at once
// and none is whole before the medium is full: no data moves before every
// copy has opened its source, each copy's second move of data waits until
// every copy has made its first (or given up before it), and no temporary
// file is removed until every copy has asked for its own to be.
class CopiesInStep : public platform::EnvWrapper {
 public:
  explicit CopiesInStep(int copies) : EnvWrapper(platform::Env::Default()), copies_(copies) {}

  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    const std::int32_t h = target()->FileOpen(p, a, s);
    if (!p.starts_with("C:\\Data\\")) return h;
    moves_ = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    if (++opens_ >= copies_) met_.notify_all();
    Await(lock, opens_);
    return h;
  }
  std::int64_t FileCopyData(std::int32_t i, std::int32_t o, std::int64_t n) override {
    const int move = ++moves_;
    std::unique_lock<std::mutex> lock(mutex_);
    if (move == 2) Await(lock, firsts_);
    lock.unlock();
    const std::int64_t moved = target()->FileCopyData(i, o, n);
    if (move == 1) CountFirst();
    return moved;
  }
  bool DeleteFile(const std::string& p) override {
    if (engine::IsCopyTempName(p.substr(p.rfind('\\') + 1))) {
      if (moves_ == 0) CountFirst();  // it stopped before its first
      std::unique_lock<std::mutex> lock(mutex_);
      if (++removals_ >= copies_) met_.notify_all();
      Await(lock, removals_);
    }
    return target()->DeleteFile(p);
  }

 private:
  void CountFirst() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (++firsts_ >= copies_) met_.notify_all();
  }
  void Await(std::unique_lock<std::mutex>& lock, const int& count) {
    // Bounded only so that a broken pool fails the test, not hangs it.
    met_.wait_for(lock, std::chrono::seconds(60), [&] { return count >= copies_; });
  }

  static thread_local int moves_;  // of the copy this worker makes
  const int copies_;
  int opens_ = 0;
  int firsts_ = 0;
  int removals_ = 0;
  std::mutex mutex_;
  std::condition_variable met_;
};

thread_local int CopiesInStep::moves_ = 0;

class SmallMediumTest : public RunFixture {};

TEST_F(SmallMediumTest, ManyWorkersFitWhatOneWorkerFits) {
  // A 4 MB medium and eight files of 3 MB: one fits.
  constexpr int kFiles = 8;
  List({"DIR=C:\\Data"});
  for (int i = 1; i <= kFiles; ++i)
    Source("Data/f" + std::to_string(i) + ".bin",
           std::string(3 << 20, static_cast<char>('0' + i)));
  const int r = testing_support::RunWithPrivateMount(
      "tmpfs", "size=4m", [this](const std::string& folder) -> int {
        drives_.MapTo('e', folder);
        // As one worker leaves it: the first copy fits, the second does
        // not, and the run stops there.
        const std::vector<std::string> expected = {
            "C:\\Data << Dir >>", "   f1.bin ★2004-01-20 09:00:00",
            "   f2.bin ×書込み失敗 (" + platform::SystemErrorText(platform::kErrDiskFull) + ")"};
        for (const int workers : {1, kFiles}) {
          fs::remove_all(folder + "/Data");
          CopiesInStep inStep(workers);
          const engine::RunOutcome outcome = RunWith(&inStep, workers);
          if (Body() != expected)
            for (const std::string& line : Body()) std::fprintf(stderr, "  %s\n", line.c_str());
          CHILD_CHECK(outcome == engine::RunOutcome::WriteFailed);
          CHILD_CHECK(Body() == expected);
          CHILD_CHECK(state_->WriteFailure == expected.back());
          CHILD_CHECK(testing_support::ReadHostFile(folder + "/Data/f1.bin") ==
                      std::string(3 << 20, '1'));
          CHILD_CHECK(!fs::exists(folder + "/Data/f2.bin"));
          CHILD_CHECK(!TempLeftIn("e:\\Data"));
        }
        return 0;
      });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

// Two copies side by side, in this order: a.bin's second move of data
// waits for b.bin's first, and b.bin's second for a.bin's temporary file to
// be removed, so that b.bin goes on once a.bin found the medium full and
// left its room.
class RoomLeftByA : public platform::EnvWrapper {
 public:
  RoomLeftByA() : EnvWrapper(platform::Env::Default()) {}

  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    const std::int32_t h = target()->FileOpen(p, a, s);
    current_ = p.substr(p.rfind('\\') + 1);
    std::lock_guard<std::mutex> lock(mutex_);
    if (h > 0) names_[h] = {current_, 0};
    return h;
  }
  std::int64_t FileCopyData(std::int32_t i, std::int32_t o, std::int64_t n) override {
    std::unique_lock<std::mutex> lock(mutex_);
    Source& source = names_[i];
    const int move = ++source.moves;
    if (move == 2 && source.name == "a.bin") Await(lock, bMoved_);
    if (move == 2 && source.name == "b.bin") Await(lock, aLeft_);
    lock.unlock();
    const std::int64_t moved = target()->FileCopyData(i, o, n);
    lock.lock();
    if (move == 1 && source.name == "b.bin") Tell(bMoved_);
    return moved;
  }
  bool DeleteFile(const std::string& p) override {
    const bool ok = target()->DeleteFile(p);
    if (current_ == "a.bin" && engine::IsCopyTempName(p.substr(p.rfind('\\') + 1))) {
      std::lock_guard<std::mutex> lock(mutex_);
      Tell(aLeft_);
    }
    return ok;
  }

 private:
  struct Source {
    std::string name;
    int moves = 0;
  };
  void Await(std::unique_lock<std::mutex>& lock, const bool& done) {
    // Bounded only so that a broken pool fails the test, not hangs it.
    told_.wait_for(lock, std::chrono::seconds(60), [&] { return done; });
  }
  void Tell(bool& done) {
    done = true;
    told_.notify_all();
  }

  static thread_local std::string current_;  // the source this worker copies
  std::mutex mutex_;
  std::condition_variable told_;
  std::map<std::int32_t, Source> names_;  // by source handle
  bool bMoved_ = false;
  bool aLeft_ = false;
};

thread_local std::string RoomLeftByA::current_;

TEST_F(SmallMediumTest, TheRoomACopyLeftIsNotTakenByTheCopiesBesideIt) {
  // A 4 MB medium: a.bin (3.5 MB) fits alone, then b.bin (3 MB) does not.
  List({"DIR=C:\\Data"});
  Source("Data/a.bin", std::string(7 << 19, 'a'));
  Source("Data/b.bin", std::string(3 << 20, 'b'));
  const int r = testing_support::RunWithPrivateMount(
      "tmpfs", "size=4m", [this](const std::string& folder) -> int {
        drives_.MapTo('e', folder);
        const std::vector<std::string> expected = {
            "C:\\Data << Dir >>", "   a.bin ★2004-01-20 09:00:00",
            "   b.bin ×書込み失敗 (" + platform::SystemErrorText(platform::kErrDiskFull) + ")"};
        RoomLeftByA inTurn;
        const engine::RunOutcome outcome = RunWith(&inTurn, 2);
        if (Body() != expected)
          for (const std::string& line : Body()) std::fprintf(stderr, "  %s\n", line.c_str());
        CHILD_CHECK(outcome == engine::RunOutcome::WriteFailed);
        CHILD_CHECK(Body() == expected);
        CHILD_CHECK(testing_support::ReadHostFile(folder + "/Data/a.bin") ==
                    std::string(7 << 19, 'a'));
        CHILD_CHECK(!fs::exists(folder + "/Data/b.bin"));
        CHILD_CHECK(!TempLeftIn("e:\\Data"));
        return 0;
      });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

TEST_F(SmallMediumTest, ASystemFileThatShowsNoSizeAndNeverEndsIsALineAndKeepsTheRoom) {
  // pagemap shows a size of 0, and reads of it go on for the whole address
  // space.
  if (!fs::exists("/proc/self/pagemap")) GTEST_SKIP() << "no /proc/self/pagemap here";
  List({"DIR=C:\\Data"});
  fs::create_directories(drives_.Host('c', "Data"));
  fs::create_symlink("/proc/self/pagemap", drives_.Host('c', "Data/pagemap"));
  Source("Data/z.txt", "zulu");
  const int r = testing_support::RunWithPrivateMount(
      "tmpfs", "size=1m", [this](const std::string& folder) -> int {
        drives_.MapTo('e', folder);
        const engine::RunOutcome outcome = RunWith(platform::Env::Default(), 2);
        const std::vector<std::string> expected = {"C:\\Data << Dir >>",
                                                   "   pagemap ×コピー中に変更された",
                                                   "   z.txt ★2004-01-20 09:00:00"};
        if (Body() != expected)
          for (const std::string& line : Body()) std::fprintf(stderr, "  %s\n", line.c_str());
        CHILD_CHECK(outcome == engine::RunOutcome::Complete);
        CHILD_CHECK(Body() == expected);
        CHILD_CHECK(!fs::exists(folder + "/Data/pagemap"));
        CHILD_CHECK(!TempLeftIn("e:\\Data"));
        CHILD_CHECK(testing_support::ReadHostFile(folder + "/Data/z.txt") == "zulu");
        return 0;
      });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

}  // namespace
}  // namespace engine_tests
