// The stamp of an open file tells a rewrite of the same size within one
// second, and another file put under the same name.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#undef DeleteFile
#else
#include <ctime>
#endif

#include "platform/env.h"
#include "platform/error_codes.h"
#include "temp_drives.h"

namespace platform {
namespace {

using testing_support::TempDrives;
using testing_support::WriteHostFile;

// Waits until the clock that dates the system's file changes has passed
// time, a stamp's time: a change made after that carries a later time, as
// any change does that a copy in hand may meet.
void WaitForTheFileClockToPass(std::int64_t time) {
#ifdef _WIN32
  // Wine dates files by the Linux side's clock, which may trail the one
  // read here by a tick.
  constexpr std::int64_t kTick = 20 * 10000;  // 20 ms in 100 ns
  for (;;) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto t = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    if (t > time + kTick) return;
  }
#else
  for (;;) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec > time) return;
  }
#endif
}

class FileStampTest : public ::testing::Test {
 protected:
  void SetUp() override { drives.Map('e'); }
  Env* env() { return Env::Default(); }
  FileStamp StampOf(const std::string& path) {
    const std::int32_t h = env()->FileOpen(path, Access::Read, Share::DenyWrite);
    FileStamp stamp;
    EXPECT_GT(h, 0) << path;
    EXPECT_TRUE(env()->FileGetStamp(h, &stamp)) << path;
    env()->FileClose(h);
    return stamp;
  }
  TempDrives drives;
};

TEST_F(FileStampTest, ARewriteOfTheSameSizeShowsWithinTheSameSecond) {
  const std::int32_t h = env()->FileCreate("E:\\f.txt", Share::Exclusive);
  ASSERT_GT(h, 0);
  ASSERT_EQ(env()->FileWrite(h, "old text", 8), 8);
  FileStamp before;
  ASSERT_TRUE(env()->FileGetStamp(h, &before));
  EXPECT_EQ(before.size, 8);
  WaitForTheFileClockToPass(before.changed);
  ASSERT_EQ(env()->FileSeek(0, h, SeekOrigin::Begin), 0);
  ASSERT_EQ(env()->FileWrite(h, "new text", 8), 8);
  FileStamp after;
  ASSERT_TRUE(env()->FileGetStamp(h, &after));
  EXPECT_NE(after, before);
  EXPECT_NE(after.modified, before.modified);
  EXPECT_EQ(after.size, before.size);
  EXPECT_EQ(after.volume, before.volume);
  EXPECT_EQ(after.index, before.index);
  ASSERT_TRUE(env()->FileClose(h));
  EXPECT_EQ(StampOf("E:\\f.txt"), after);
}

TEST_F(FileStampTest, AnotherFileUnderTheNameHasAnotherIdentity) {
  WriteHostFile(drives.Host('e', "a.txt"), "same");
  WriteHostFile(drives.Host('e', "b.txt"), "same");
  const FileStamp a = StampOf("E:\\a.txt");
  const FileStamp b = StampOf("E:\\b.txt");
  EXPECT_EQ(a.volume, b.volume);
  EXPECT_NE(a.index, b.index);
  ASSERT_TRUE(env()->FileReplace("E:\\b.txt", "E:\\a.txt"));
  const FileStamp replaced = StampOf("E:\\a.txt");
  EXPECT_EQ(replaced.index, b.index);
  EXPECT_NE(replaced, a);
}

// A stamp given to a file where it lists as the DOS date-time asked for is
// kept to the system's tick; one that lists as another is not, the file
// gets the DOS date-time itself.
TEST_F(FileStampTest, AnExactDateIsKeptWhereItListsAsTheDosDateTime) {
  const DateTime second{2019, 5, 6, 7, 8, 9};  // odd: DOS keeps 7:08:08
  WriteHostFile(drives.Host('e', "source.txt"), "s");
  testing_support::SetHostMTime(drives.Host('e', "source.txt"), second, 123456789);
  const FileStamp source = StampOf("E:\\source.txt");
  struct Case {
    DateTime asked;
    bool exact;
  };
  for (const Case c : {Case{second, true}, Case{{2019, 5, 6, 7, 8, 12}, false}}) {
    SCOPED_TRACE(c.exact);
    const std::int32_t h = env()->FileCreate("E:\\copy.txt", Share::Exclusive);
    ASSERT_GT(h, 0);
    ASSERT_TRUE(env()->FileSetExactDate(h, ToDos(c.asked), source.modified));
    ASSERT_TRUE(env()->FileClose(h));
    const auto listing = env()->FindFirst("E:\\copy.txt", faAnyFile);
    FindData entry;
    ASSERT_TRUE(listing && listing->Next(&entry));
    EXPECT_EQ(entry.Time, ToDos(c.asked));
    EXPECT_EQ(StampOf("E:\\copy.txt").modified == source.modified, c.exact);
  }
}

TEST_F(FileStampTest, ABadHandleHasNoStamp) {
  FileStamp stamp;
  EXPECT_FALSE(env()->FileGetStamp(4711, &stamp));
  EXPECT_EQ(env()->LastError(), kErrInvalidHandle);
}

}  // namespace
}  // namespace platform
