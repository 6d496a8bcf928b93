// A copy is readable by no more users than its source, whatever the
// umask, on a medium that keeps permission bits; a medium without them
// takes the copy as it can.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/posix_env.h"
#include "private_mount.h"
#include "process_runner.h"
#include "temp_drives.h"

namespace platform {
namespace {

using testing_support::TempDrives;
using testing_support::WriteHostFile;

class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

// The copy as a backup makes it: the source opened, a new file created
// beside the copy's place, the data moved, the access limited and the date
// set, the new file put in place and given the source's attributes.
bool CopyAsABackupDoes(Env* env, const std::string& from, const std::string& temp,
                       const std::string& to) {
  const std::int32_t in = env->FileOpen(from, Access::Read, Share::Exclusive);
  const std::int32_t out = env->FileCreate(temp, Share::Exclusive);
  char buffer[64];
  const std::int32_t n = env->FileRead(in, buffer, sizeof buffer);
  const bool copied = in > 0 && out > 0 && n >= 0 && env->FileWrite(out, buffer, n) == n &&
                      env->FileLimitAccess(out, in) && env->FileSetDate(out, 0x30340000);
  const std::int32_t attr = env->FileGetAttr(from);
  env->FileClose(in);
  return env->FileClose(out) && copied && env->FileReplace(temp, to) &&
         env->FileSetAttr(to, attr);
}

mode_t ModeOf(const std::string& hostPath) {
  struct stat st {};
  ::stat(hostPath.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(CopyAccess, TheCopyHasTheSourcesAccessAtMostUnderEveryUmask) {
  const struct {
    mode_t source;
    mode_t umask;
    mode_t copy;
  } cases[] = {
      {0600, 022, 0600}, {0600, 0, 0600}, {0644, 022, 0644}, {0644, 0, 0644},
      {0640, 0, 0640},   {0604, 0, 0604}, {0755, 022, 0755}, {0700, 0, 0700},
      // Read-only: no write bit, by the attribute.
      {0444, 022, 0444}, {0440, 0, 0440},
      // No write bit beyond what the umask lets a new file have.
      {0666, 022, 0644}, {0666, 0, 0666}, {0660, 022, 0640},
      // Never the source's set-user-ID, set-group-ID or sticky bits.
      {04755, 022, 0755},
  };
  for (const auto& c : cases) {
    TempDrives drives;
    const std::string e = drives.Map('e');
    const std::string f = drives.Map('f');
    WriteHostFile(e + "/secret.txt", "key");
    ASSERT_EQ(::chmod((e + "/secret.txt").c_str(), c.source), 0);
    WriteHostFile(f + "/secret.txt", "older copy");  // made before, readable by all
    ASSERT_EQ(::chmod((f + "/secret.txt").c_str(), 0644), 0);
    const ScopedUmask umask(c.umask);
    EXPECT_TRUE(CopyAsABackupDoes(Env::Default(), "E:\\secret.txt", "F:\\~mvcopy.tmp",
                                  "F:\\secret.txt"));
    EXPECT_EQ(ModeOf(f + "/secret.txt"), c.copy)
        << std::oct << "source " << c.source << ", umask " << c.umask;
  }
}

TEST(CopyAccess, AFileOfAnotherOwnerThatCannotBeLimitedIsRefused) {
  TempDrives drives;
  const std::string e = drives.Map('e');
  WriteHostFile(e + "/source.txt", "key");
  ASSERT_EQ(::chmod((e + "/source.txt").c_str(), 0600), 0);
  // Another user's new file, left where anyone may write it.
  WriteHostFile(e + "/theirs.tmp", "");
  ASSERT_EQ(::chmod((e + "/theirs.tmp").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(e.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(drives.Root().c_str(), 0711), 0);
  const int status = testing_support::RunInChild([&] {
    const std::int32_t in = Env::Default()->FileOpen("E:\\source.txt", Access::Read, Share::Exclusive);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return testing_support::kNoPrivateMount;
    const std::int32_t out = Env::Default()->FileCreate("E:\\theirs.tmp", Share::Exclusive);
    CHILD_CHECK(in > 0 && out > 0);
    CHILD_CHECK(!Env::Default()->FileLimitAccess(out, in));
    CHILD_CHECK(Env::Default()->LastError() == kErrAccessDenied);
    return 0;
  });
  if (status == testing_support::kNoPrivateMount) GTEST_SKIP() << "no other user to be";
  EXPECT_EQ(status, 0) << "see the failed check above";
  EXPECT_EQ(ModeOf(e + "/theirs.tmp"), 0666u);
}

TEST(CopyAccess, AMediumWithoutPermissionBitsTakesTheCopy) {
  TempDrives drives;
  const std::string e = drives.Map('e');
  WriteHostFile(e + "/secret.txt", "key");
  ASSERT_EQ(::chmod((e + "/secret.txt").c_str(), 0600), 0);
  const int status = testing_support::RunWithFuseExfat([&](const std::string& medium) {
    drives.MapTo('f', medium);
    CHILD_CHECK(CopyAsABackupDoes(Env::Default(), "E:\\secret.txt", "F:\\~mvcopy.tmp",
                                  "F:\\secret.txt"));
    CHILD_CHECK(testing_support::ReadHostFile(medium + "/secret.txt") == "key");
    return 0;
  });
  if (status == testing_support::kNoPrivateMount)
    GTEST_SKIP() << "no exFAT medium through FUSE here (losetup, mkfs.exfat, mount.exfat-fuse)";
  EXPECT_EQ(status, 0) << "see the failed check above";
}

}  // namespace
}  // namespace platform
