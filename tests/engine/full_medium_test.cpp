// A run onto a real, small file system that fills up: a 1 MB tmpfs mounted
// in a private mount namespace. The test runs itself again inside the
// namespace; where the system does not allow one, it is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

}  // namespace
}  // namespace engine_tests
