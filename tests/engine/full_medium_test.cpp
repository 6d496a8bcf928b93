// A run onto a real, small file system that fills up: a 1 MB tmpfs mounted
// in a private mount namespace. The test runs itself again inside the
// namespace; where the system does not allow one, it is skipped.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "run_fixture.h"

namespace engine_tests {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMediumVariable = "MURAVELT_TEST_SMALL_MEDIUM";

// Runs argv, its output going to ours; the exit status, or -1.
int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class FullMediumTest : public RunFixture {};

TEST_F(FullMediumTest, TheFileThatDoesNotFitIsRemovedAndTheRunStops) {
  const char* medium = std::getenv(kMediumVariable);
  if (medium == nullptr) {
    const std::string mountPoint = drives_.Host('m');
    fs::create_directories(mountPoint);
    const std::string mount = "mount -t tmpfs -o size=1m tmpfs \"$0\"";
    if (RunProgram({"unshare", "-rm", "sh", "-c", mount + " 2>/dev/null", mountPoint}) != 0)
      GTEST_SKIP() << "no private mount namespace with a tmpfs here "
                      "(unshare -rm and mount -t tmpfs are refused)";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string filter =
        std::string("--gtest_filter=") +
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string inner = mount + " && " + kMediumVariable + "=\"$0\" exec \"$1\" \"$2\"";
    EXPECT_EQ(RunProgram({"unshare", "-rm", "sh", "-c", inner, mountPoint, self, filter}), 0);
    return;
  }

  drives_.MapTo('e', medium);
  List({"DIR=C:\\Data", "DIR=C:\\More"});
  Source("Data/a.bin", std::string(300 * 1024, 'a'));
  Source("Data/b.bin", std::string(600 * 1024, 'b'));
  Source("Data/c.bin", std::string(600 * 1024, 'c'));
  Source("Data/d.txt", "small");
  Source("More/m.txt", "mike");

  EXPECT_EQ(Run(), engine::RunOutcome::WriteFailed);
  ASSERT_EQ(Body().size(), 4u);
  EXPECT_EQ(Body()[1], "   a.bin ★2004-01-20 09:00:00");
  EXPECT_EQ(Body()[2], "   b.bin ★2004-01-20 09:00:00");
  EXPECT_EQ(Body()[3], "   c.bin ×書込み失敗 (ﾃﾞｨｽｸがいっぱいです)");
  EXPECT_EQ(state_->WriteFailure, Body()[3]);
  platform::Env* env = platform::Env::Default();
  EXPECT_FALSE(env->FileExists("e:\\Data\\c.bin"));
  EXPECT_FALSE(env->FileExists("e:\\Data\\d.txt"));
  EXPECT_FALSE(env->DirectoryExists("e:\\More"));
  EXPECT_EQ(testing_support::ReadHostFile(std::string(medium) + "/Data/b.bin"),
            std::string(600 * 1024, 'b'));
}

}  // namespace
}  // namespace engine_tests
