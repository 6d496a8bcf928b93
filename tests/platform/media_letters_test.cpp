// The detected drive table of a running Env follows the mounts: tmpfs
// media mounted under /media in a private namespace appear in Drives()
// without a restart, keep their letters when another is mounted before
// them and when they are mounted again, and share one when they come one
// at a time.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix_env.h"
#include "private_mounts.h"
#include "temp_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class MediaLetters : public ::testing::Test {
 protected:
  void Insert(const std::string& point) {
    fs::create_directories(point);
    ASSERT_EQ(::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=64k"), 0) << point;
  }
  void Remove(const std::string& point) { ASSERT_EQ(::umount(point.c_str()), 0) << point; }

  // The letter whose drive is at point; 0 for none.
  char LetterOf(const std::string& point) {
    for (const DriveInfo& d : env_->Drives()) {
      if (d.mountPoint == point) return d.letter;
    }
    return 0;
  }

  testing_support::TempDrives scratch_;
  std::unique_ptr<PosixEnv> env_;
};

TEST_F(MediaLetters, AMediumMountedWhileTheEnvRunsAppearsAndKeepsItsLetter) {
  if (!testing_support::RunInPrivateMounts()) return;
  // A /media of this namespace's own, empty.
  if (!fs::is_directory("/media")) GTEST_SKIP() << "no /media folder here";
  ASSERT_EQ(::mount("tmpfs", "/media", "tmpfs", 0, "size=1m"), 0);
  PosixEnvOptions o;
  o.letterFile = scratch_.Root() + "/drives.seen";
  env_ = NewPosixEnv(o);
  const std::string a = "/media/tester/AAA", b = "/media/tester/BBB";
  EXPECT_EQ(LetterOf(b), 0);

  Insert(b);
  const char bLetter = LetterOf(b);
  ASSERT_NE(bLetter, 0);
  EXPECT_EQ(env_->KindOfDrive(bLetter), DriveKind::Ram);
  const std::string bRoot{bLetter, ':', '\\'};
  const std::int32_t h = env_->FileCreate(bRoot + "x.txt", Share::Exclusive);
  ASSERT_GT(h, 0);
  EXPECT_TRUE(env_->FileClose(h));
  EXPECT_TRUE(fs::exists(b + "/x.txt"));
  // The same folder through c: is the same folder.
  FolderId viaLetter, viaC;
  ASSERT_TRUE(env_->FolderIdentity(bRoot, &viaLetter));
  ASSERT_TRUE(env_->FolderIdentity("C:\\media\\tester\\BBB", &viaC));
  EXPECT_EQ(viaLetter, viaC);

  // A second medium, before the first in mount-point order.
  Insert(a);
  const char aLetter = LetterOf(a);
  EXPECT_NE(aLetter, 0);
  EXPECT_NE(aLetter, bLetter);
  EXPECT_EQ(LetterOf(b), bLetter);

  Remove(b);
  EXPECT_EQ(LetterOf(b), 0);
  EXPECT_EQ(env_->KindOfDrive(bLetter), DriveKind::Unknown);
  Insert(b);
  EXPECT_EQ(LetterOf(b), bLetter);

  // Media inserted one at a time share a letter.
  Remove(a);
  Remove(b);
  const std::string one = "/media/tester/ONE", two = "/media/tester/TWO";
  Insert(one);
  const char oneLetter = LetterOf(one);
  EXPECT_NE(oneLetter, 0);
  Remove(one);
  Insert(two);
  EXPECT_EQ(LetterOf(two), oneLetter);
  Remove(two);
}

}  // namespace
}  // namespace platform
