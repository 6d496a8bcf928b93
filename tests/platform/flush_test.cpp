// Flushes of one file and of a drive's whole file system, on the real
// medium of each system.
#include <gtest/gtest.h>

#include "platform/env.h"
#include "platform/error_codes.h"
#include "temp_drives.h"

namespace platform {
namespace {

using testing_support::ReadHostFile;
using testing_support::TempDrives;

class FlushTest : public ::testing::Test {
 protected:
  void SetUp() override { drives.Map('e'); }
  Env* env() { return Env::Default(); }
  TempDrives drives;
};

TEST_F(FlushTest, AWrittenFileFlushesAndABadHandleIsRefused) {
  const std::int32_t h = env()->FileCreate("E:\\f.bin", Share::Exclusive);
  ASSERT_GT(h, 0);
  ASSERT_EQ(env()->FileWrite(h, "data", 4), 4);
  EXPECT_TRUE(env()->FileFlush(h));
  ASSERT_TRUE(env()->FileClose(h));
  EXPECT_EQ(ReadHostFile(drives.Host('e', "f.bin")), "data");

  for (const std::int32_t bad : {h, std::int32_t{0}, std::int32_t{-1}, std::int32_t{4711}}) {
    EXPECT_FALSE(env()->FileFlush(bad)) << bad;
    EXPECT_EQ(env()->LastError(), kErrInvalidHandle) << bad;
  }
}

TEST_F(FlushTest, ADriveFlushesItsFileSystem) {
  const std::int32_t h = env()->FileCreate("E:\\f.bin", Share::Exclusive);
  ASSERT_GT(h, 0);
  ASSERT_EQ(env()->FileWrite(h, "data", 4), 4);
  ASSERT_TRUE(env()->FileClose(h));
#ifdef _WIN32
  // A whole volume only for an administrator, and not every volume.
  if (!env()->FlushDrive('e')) {
    EXPECT_EQ(env()->LastError(), kErrNotSupported);
  }
#else
  EXPECT_TRUE(env()->FlushDrive('e'));
  EXPECT_TRUE(env()->FlushDrive('E'));
#endif
  EXPECT_FALSE(env()->FlushDrive('q'));
  EXPECT_EQ(env()->LastError(), kErrNotReady);
}

#ifdef _WIN32
// A letter that is a link to a folder, made while the system runs, has no
// volume device: nothing to flush there, which is not the medium failing.
TEST_F(FlushTest, ALetterWithoutAVolumeOfItsOwnCannotBeFlushed) {
  drives.Map('x', DriveKind::Fixed);
  EXPECT_FALSE(env()->FlushDrive('x'));
  EXPECT_EQ(env()->LastError(), kErrNotSupported);
}
#endif

}  // namespace
}  // namespace platform
