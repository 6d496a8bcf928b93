// The lock of a run on Linux: held by a process until it ends, however it
// ends, and on the file systems media come with.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/posix_env.h"
#include "private_mount.h"
#include "temp_drives.h"

namespace platform {
namespace {

// The child takes the lock and then waits in pause() for good, so only the SIGKILL ends it. The
// lock being free afterwards shows it goes with the process, with no destructor run.
TEST(DriveLockPosix, AnotherProcessHoldsItUntilItIsKilled) {
  testing_support::TempDrives drives;
  drives.Map('e');
  int ready[2];
  // The pipe holds the parent back until the child has tried the lock, and the byte tells whether
  // the child got it.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const std::unique_ptr<DriveLock> lock = Env::Default()->LockDrive('e');
    const char held = lock != nullptr ? 'y' : 'n';
    // _exit keeps the forked child from running the parent's exit handlers and test teardown.
    if (::write(ready[1], &held, 1) != 1) _exit(1);
    for (;;) ::pause();
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_EQ(Env::Default()->LockDrive('e'), nullptr);
  EXPECT_EQ(Env::Default()->LastError(), kErrDriveLocked);
  ::kill(holder, SIGKILL);
  // The child is reaped before the last attempt, so the process, and with it the lock, is surely
  // gone.
  ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
  EXPECT_NE(Env::Default()->LockDrive('e'), nullptr);
  ::close(ready[0]);
  ::close(ready[1]);
}

// The body run on each private mount. It returns 0 when every check held.
int LocksOnce(const std::string& folder) {
  PosixEnvOptions o;
  o.drives = {{'m', DriveKind::Removable, folder}};
  const auto env = NewPosixEnv(o);
  std::unique_ptr<DriveLock> first = env->LockDrive('m');
  CHILD_CHECK(first != nullptr);
  CHILD_CHECK(env->LockDrive('m') == nullptr);
  CHILD_CHECK(env->LastError() == kErrDriveLocked);
  first.reset();
  CHILD_CHECK(env->LockDrive('m') != nullptr);
  return 0;
}

TEST(DriveLockPosix, HoldsOnTmpfsAndOnExfatThroughFuse) {
  const int tmpfs = testing_support::RunWithPrivateMount("tmpfs", "size=64k", LocksOnce);
  if (tmpfs != testing_support::kNoPrivateMount) {
    EXPECT_EQ(tmpfs, 0) << "tmpfs: see the failed check above";
  }
  const int exfat = testing_support::RunWithFuseExfat(LocksOnce);
  if (exfat != testing_support::kNoPrivateMount) {
    EXPECT_EQ(exfat, 0) << "exFAT through FUSE: see the failed check above";
  }
  // Skips only when neither mount could be made; otherwise the mounts that worked decide.
  if (tmpfs == testing_support::kNoPrivateMount && exfat == testing_support::kNoPrivateMount)
    GTEST_SKIP() << "no private mounts here";
}

}  // namespace
}  // namespace platform
