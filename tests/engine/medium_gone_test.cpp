// A medium unmounted between two listed folders, between two files of one
// folder, during a copy or before the run's final flush, for real: a tmpfs
// or an exFAT image in a private mount namespace, unmounted when the run
// reaches the trigger. What stays is the bare mount-point folder on the PC's own disk,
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

// Unmounts the medium (lazily, as a pulled medium's file system goes while
// its open files are still held) once the walk looks at the trigger folder
// or opens the trigger file; or once a file is created whose path starts
// with the trigger (a copy's temporary file: the copy is in hand), or a
// copy is put in place under the trigger's name (after the run's last
// write).
class UnmountAt : public platform::EnvWrapper {
 public:
  UnmountAt(std::string trigger, std::string mountPoint)
      : EnvWrapper(platform::Env::Default()), trigger_(std::move(trigger)),
        mountPoint_(std::move(mountPoint)) {}
  bool FolderIdentity(const std::string& path, platform::FolderId* id) override {
    At(path == trigger_);
    return EnvWrapper::FolderIdentity(path, id);
  }
  std::int32_t FileOpen(const std::string& path, platform::Access access,
                        platform::Share share) override {
    At(path == trigger_);
    return EnvWrapper::FileOpen(path, access, share);
  }
  std::int32_t FileCreate(const std::string& path, platform::Share share) override {
    const std::int32_t handle = EnvWrapper::FileCreate(path, share);
    At(handle > 0 && path.starts_with(trigger_));
    return handle;
  }
  bool FileReplace(const std::string& from, const std::string& to) override {
    const bool replaced = EnvWrapper::FileReplace(from, to);
    At(replaced && to == trigger_);
    return replaced;
  }
  bool unmounted = false;

 private:
  void At(bool now) {
    if (now && !unmounted) unmounted = ::umount2(mountPoint_.c_str(), MNT_DETACH) == 0;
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
        "tmpfs", "size=1m",
        [&](const std::string& folder) { return RunOnto(folder, trigger, report); });
  }
  // The same on an exFAT image on a loop device, mounted through FUSE as a
  // desktop mounts a stick.
  int RunUnmountedFromExfatAt(const std::string& trigger, const std::function<int()>& report) {
    return testing_support::RunWithFuseExfat(
        [&](const std::string& folder) { return RunOnto(folder, trigger, report); });
  }

 private:
  int RunOnto(const std::string& folder, const std::string& trigger,
              const std::function<int()>& report) {
    drives_.MapTo('e', folder);
    UnmountAt unmount(trigger, folder);
    CHILD_CHECK(Run() == engine::RunOutcome::WriteFailed);
    CHILD_CHECK(unmount.unmounted);
    CHILD_CHECK(!Body().empty());
    CHILD_CHECK(state_->WriteFailure == Body().back());
    // Nothing was flushed onto it: it may not be taken for removable.
    CHILD_CHECK(!state_->Flushed);
    CHILD_CHECK(fs::is_directory(folder));
    CHILD_CHECK(fs::is_empty(folder));
    return report();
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
    // Not the answer of the failing call ("ﾊﾟｽが見つかりません").
    CHILD_CHECK(Body()[2] == "   b.txt ×バックアップ先のメディアが無い");
    return 0;
  });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

// A stick pulled while a copy is in hand: the copy's handle still writes,
// but its folder is gone; whatever the call that fails answers, the file's
// line says the medium is not there, and nothing after it is tried.
TEST_F(MediumGoneTest, AMediumPulledDuringACopyIsSaidToBeGone) {
  List({"DIR=C:\\Data", "DIR=C:\\More"});
  Source("Data/a.txt", std::string(200000, 'a'));
  Source("More/m.txt", "mike");
  const int r = RunUnmountedFromExfatAt("e:\\Data\\", [this] {
    CHILD_CHECK(Body().size() == 2);
    CHILD_CHECK(Body()[0] == "C:\\Data << Dir >>");
    CHILD_CHECK(Body()[1] == "   a.txt ×バックアップ先のメディアが無い");
    return 0;
  });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "no exFAT image mount here";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

// Pulled after the run's last copy, before its end flushed it: the copies
// may not have reached the medium, so the run did not go through.
TEST_F(MediumGoneTest, AMediumPulledBeforeTheFinalFlushStopsTheRun) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");
  const int r = RunUnmountedFromExfatAt("e:\\Data\\a.txt", [this] {
    CHILD_CHECK(Body().size() == 3);
    CHILD_CHECK(Body()[1] == "   a.txt ★2004-01-20 09:00:00");
    CHILD_CHECK(Body()[2] == "×バックアップ先のメディアが無い メディアに書き込みきれなかった");
    return 0;
  });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "no exFAT image mount here";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

}  // namespace
}  // namespace engine_tests
