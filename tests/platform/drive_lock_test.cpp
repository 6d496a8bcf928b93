// The lock of a run on a drive: one holder at a time, let go with its
// object.
#include <gtest/gtest.h>

#include "platform/env.h"
#include "platform/error_codes.h"
#include "temp_drives.h"

namespace platform {
namespace {

class DriveLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drives.Map('e');
    drives.Map('f');
  }
  Env* env() { return Env::Default(); }
  testing_support::TempDrives drives;
};

TEST_F(DriveLockTest, OneHolderAtATime) {
  std::unique_ptr<DriveLock> first = env()->LockDrive('e');
  ASSERT_NE(first, nullptr);
  // Another open of the drive, as another run's would be: refused at once.
  EXPECT_EQ(env()->LockDrive('E'), nullptr);
  EXPECT_EQ(env()->LastError(), kErrDriveLocked);
  // The other drive is free, and so is the medium's content.
  EXPECT_NE(env()->LockDrive('f'), nullptr);
  const std::int32_t h = env()->FileCreate("E:\\a.txt", Share::Exclusive);
  EXPECT_GT(h, 0);
  EXPECT_TRUE(env()->FileClose(h));

  first.reset();
  EXPECT_NE(env()->LockDrive('e'), nullptr);
  EXPECT_EQ(env()->LockDrive('q'), nullptr);
  EXPECT_EQ(env()->LastError(), kErrNotReady);
}

}  // namespace
}  // namespace platform
