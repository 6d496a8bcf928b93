// A medium unmounted between two listed folders or between two files of
// one folder, for real: a tmpfs in a private mount namespace, unmounted
// when the walk reaches the trigger. What stays is the bare mount-point folder on the PC's own disk,
// which the run must not take for the medium.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <filesystem>
#include <functional>

#include "private_mount.h"
#include "run_fixture.h"
#include "scoped_env.h"

namespace engine_tests {
namespace {

namespace fs = std::filesystem;

// Unmounts the medium once the walk looks at the trigger folder or opens
// the trigger file.
class UnmountAt : public platform::EnvWrapper {
 public:
  UnmountAt(std::string trigger, std::string mountPoint)
      : EnvWrapper(platform::Env::Default()), trigger_(std::move(trigger)),
        mountPoint_(std::move(mountPoint)) {}
  bool FolderIdentity(const std::string& path, platform::FolderId* id) override {
    At(path);
    return EnvWrapper::FolderIdentity(path, id);
  }
  std::int32_t FileOpen(const std::string& path, platform::Access access,
                        platform::Share share) override {
    At(path);
    return EnvWrapper::FileOpen(path, access, share);
  }
  bool unmounted = false;

 private:
  void At(const std::string& path) {
    if (path == trigger_ && !unmounted) unmounted = ::umount2(mountPoint_.c_str(), MNT_DETACH) == 0;
  }
  std::string trigger_;
  std::string mountPoint_;
  testing_support::ScopedEnv installed_{this};
};

class MediumGoneTest : public RunFixture {
 protected:
  // Runs onto a tmpfs medium that is unmounted at trigger: the run must stop
  // on the line that says why, and leave the bare mount point empty; report
  // checks what the report says besides. Its status, or kNoPrivateMount.
  int RunUnmountedAt(const std::string& trigger, const std::function<int()>& report) {
    return testing_support::RunWithPrivateMount(
        "tmpfs", "size=1m", [&](const std::string& folder) -> int {
          drives_.MapTo('e', folder);
          UnmountAt unmount(trigger, folder);
          CHILD_CHECK(Run() == engine::RunOutcome::WriteFailed);
          CHILD_CHECK(unmount.unmounted);
          CHILD_CHECK(!Body().empty());
          CHILD_CHECK(state_->WriteFailure == Body().back());
          CHILD_CHECK(fs::is_directory(folder));
          CHILD_CHECK(fs::is_empty(folder));
          return report();
        });
  }
};

TEST_F(MediumGoneTest, AnUnmountedMediumStopsTheRunAndItsBareFolderStaysEmpty) {
  List({"DIR=C:\\Data", "DIR=C:\\More"});
  Source("Data/a.txt", "alpha");
  Source("More/m.txt", "mike");
  Source("More/Deep/d.txt", "delta");
  const int r = RunUnmountedAt("C:\\More", [this] {
    CHILD_CHECK(Body().back() == "C:\\More ×バックアップ先のメディアが無い");
    return 0;
  });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

// The folder the walk is in goes with the medium: the next copy cannot be
// made, and no later one is tried.
TEST_F(MediumGoneTest, AMediumUnmountedBetweenTwoFilesStopsTheRun) {
  List({"DIR=C:\\Data", "DIR=C:\\More"});
  Source("Data/a.txt", "alpha");
  Source("Data/b.txt", "bravo");
  Source("Data/c.txt", "charlie");
  Source("More/m.txt", "mike");
  const int r = RunUnmountedAt("C:\\Data\\b.txt", [this] {
    CHILD_CHECK(Body().size() == 3);
    CHILD_CHECK(Body()[1] == "   a.txt ★2004-01-20 09:00:00");
    CHILD_CHECK(Body()[2].starts_with("   b.txt ×書込み失敗 ("));
    return 0;
  });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

}  // namespace
}  // namespace engine_tests
