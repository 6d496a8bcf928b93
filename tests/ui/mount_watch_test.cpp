// The mount table's watch, over a real mount and unmount in a private
// mount namespace: one signal for each change, none while nothing changes.
#include <sys/mount.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "private_mount.h"
#include "ui/qt/mount_watch.h"

namespace {

int WatchesOneMountAndItsUnmount(const std::string& folder) {
  int argc = 1;
  char name[] = "mount_watch_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  ui::MountWatch watch;
  int changes = 0;
  QObject::connect(&watch, &ui::MountWatch::Changed, [&] { ++changes; });
  auto waitForChange = [&](int expected) {
    while (changes < expected) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Once seen, a change is not told again.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  };

  QCoreApplication::processEvents();
  CHILD_CHECK(changes == 0);
  const std::string inner = folder + "/inner";
  CHILD_CHECK(::mkdir(inner.c_str(), 0700) == 0);
  CHILD_CHECK(::mount("tmpfs", inner.c_str(), "tmpfs", 0, "size=16k") == 0);
  waitForChange(1);
  CHILD_CHECK(changes == 1);
  CHILD_CHECK(::umount(inner.c_str()) == 0);
  waitForChange(2);
  CHILD_CHECK(changes == 2);
  return 0;
}

TEST(MountWatchTest, SignalsEachMountAndUnmountOnce) {
  const int status =
      testing_support::RunWithPrivateMount("tmpfs", "size=64k", WatchesOneMountAndItsUnmount);
  if (status == testing_support::kNoPrivateMount) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(status, 0) << "see the failed check above";
}

}  // namespace
