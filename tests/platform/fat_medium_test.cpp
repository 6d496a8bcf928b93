// A FAT medium as the Env meets it: a mount table that says vfat for the
// device of a temporary folder, and the FAT attribute calls of a fake that
// keeps each file's attribute byte as the kernel's vfat would (the module
// is not on every machine). Attributes must go to and come from that byte,
// never user.DOSATTRIB, and times must be the FAT rules'.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/error_codes.h"
#include "platform/posix_env.h"
#include "temp_drives.h"

namespace platform {
namespace {

// The attribute byte of each file by its inode.
std::map<ino_t, std::uint32_t> fatBytes;

int FakeGet(int fd, std::uint32_t* attr) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  auto it = fatBytes.find(st.st_ino);
  *attr = it != fatBytes.end() ? it->second : S_ISDIR(st.st_mode) ? 0x10 : 0x20;
  return 0;
}

int FakeSet(int fd, std::uint32_t attr) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  fatBytes[st.st_ino] = (attr & ~0x10u) | (S_ISDIR(st.st_mode) ? 0x10 : 0);
  return 0;
}

class FatMedium : public ::testing::Test {
 protected:
  void SetUp() override {
    fatBytes.clear();
    root_ = drives_.Root();
    medium_ = root_ + "/stick";
    std::filesystem::create_directories(medium_);
    Mount("rw,shortname=mixed,tz=UTC");
  }

  // The medium's device is vfat with these options.
  void Mount(const std::string& options) {
    struct stat st;
    ASSERT_EQ(::stat(medium_.c_str(), &st), 0);
    const std::string table = root_ + "/mountinfo." + std::to_string(++tables_);
    testing_support::WriteHostFile(
        table, "40 1 " + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev)) +
                   " / " + medium_ + " rw - vfat /dev/sdz1 " + options + "\n");
    PosixEnvOptions o;
    o.drives = {{'e', DriveKind::Removable, medium_}};
    o.mountTable = table;
    o.fatCalls = {FakeGet, FakeSet};
    env_ = NewPosixEnv(o);
  }

  void Create(const std::string& path) {
    const std::int32_t h = env_->FileCreate(path, Share::Exclusive);
    ASSERT_GT(h, 0);
    ASSERT_TRUE(env_->FileClose(h));
  }

  std::int32_t Listed(const std::string& pattern) {
    auto listing = env_->FindFirst(pattern, faAnyFile);
    FindData d;
    return listing && listing->Next(&d) ? d.Attr : -1;
  }

  testing_support::TempDrives drives_;
  std::string root_, medium_;
  int tables_ = 0;
  std::unique_ptr<PosixEnv> env_;
};

TEST_F(FatMedium, AttributesLiveInTheAttributeByte) {
  Create("E:\\a.txt");
  const std::string host = medium_ + "/a.txt";
  struct stat st;
  ASSERT_EQ(::stat(host.c_str(), &st), 0);
  const std::int32_t all = faReadOnly | faHidden | faSysFile | faArchive;
  ASSERT_TRUE(env_->FileSetAttr("E:\\a.txt", all));
  EXPECT_EQ(fatBytes[st.st_ino], 0x27u);
  EXPECT_LT(::getxattr(host.c_str(), "user.DOSATTRIB", nullptr, 0), 0);
  EXPECT_EQ(env_->FileGetAttr("E:\\a.txt"), all);
  EXPECT_EQ(Listed("E:\\a.txt"), all);
  EXPECT_EQ(Listed("E:\\*.*"), all);
  // Created anew over a read-only, hidden, system file: refused.
  EXPECT_EQ(env_->FileCreate("E:\\a.txt", Share::Exclusive), -1);
  EXPECT_EQ(env_->LastError(), kErrAccessDenied);

  // A byte without archive reads so: the Env no longer adds it.
  ASSERT_TRUE(env_->FileSetAttr("E:\\a.txt", faHidden));
  EXPECT_EQ(fatBytes[st.st_ino], 0x02u);
  const std::int32_t h = env_->FileOpen("E:\\a.txt", Access::Read, Share::Exclusive);
  ASSERT_GT(h, 0);
  std::int32_t attr = -1;
  EXPECT_TRUE(env_->FileGetInfo(h, nullptr, nullptr, &attr));
  EXPECT_EQ(attr, faHidden);
  EXPECT_TRUE(env_->FileClose(h));
  // Hidden entries stay out of a listing that does not ask for them.
  auto listing = env_->FindFirst("E:\\*.*", faArchive);
  EXPECT_EQ(listing, nullptr);

  ASSERT_TRUE(env_->CreateDir("E:\\Sub"));
  ASSERT_TRUE(env_->FileSetAttr("E:\\Sub", faHidden));
  EXPECT_EQ(env_->FileGetAttr("E:\\Sub"), faDirectory | faHidden);

  const DriveKeeps keeps = env_->WhatDriveKeeps('e');
  EXPECT_EQ(keeps.attributes, all);
  EXPECT_TRUE(keeps.times);
}

TEST_F(FatMedium, TheMediumHoldsTheDateTimeGivenAtTheMountsOffset) {
  // Local rules with daylight saving, which FAT must not follow.
  const char* tz = std::getenv("TZ");
  const std::string savedTz = tz ? tz : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  struct Case {
    const char* options;
    int minutesEast;
  } cases[] = {{"rw,tz=UTC", 0}, {"rw,time_offset=120", 120}, {"rw,time_offset=-300", -300}};
  const DateTime summer{2004, 7, 20, 9, 0, 2};
  const time_t summerAsUtc = 1090314002;
  for (const Case& c : cases) {
    Mount(c.options);
    const std::string name = "t" + std::to_string(c.minutesEast) + ".txt";
    const std::string path = "E:\\" + name;
    const std::int32_t h = env_->FileCreate(path, Share::Exclusive);
    ASSERT_GT(h, 0);
    ASSERT_TRUE(env_->FileSetDate(h, ToDos(summer)));
    DosDateTime time = 0;
    EXPECT_TRUE(env_->FileGetInfo(h, &time, nullptr, nullptr));
    EXPECT_EQ(time, ToDos(summer)) << c.options;
    ASSERT_TRUE(env_->FileClose(h));
    struct stat st;
    ASSERT_EQ(::stat((medium_ + "/" + name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, summerAsUtc - c.minutesEast * 60) << c.options;
    auto listing = env_->FindFirst(path, faAnyFile);
    FindData d;
    ASSERT_TRUE(listing && listing->Next(&d));
    EXPECT_EQ(d.Time, ToDos(summer)) << c.options;
  }
  if (tz) setenv("TZ", savedTz.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

// FAT keeps 2-second steps: a copy given its source's exact stamp gets the
// DOS date-time, as Windows writes it.
TEST_F(FatMedium, AnExactStampGetsTheDosDateTime) {
  const char* tz = std::getenv("TZ");
  const std::string savedTz = tz ? tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  const DateTime time{2004, 7, 20, 9, 0, 2};
  const time_t asUtc = 1090314002;
  const std::int64_t exact = (std::int64_t{asUtc} + 1) * 1000000000 + 500000000;
  const std::int32_t h = env_->FileCreate("E:\\t.txt", Share::Exclusive);
  ASSERT_GT(h, 0);
  ASSERT_TRUE(env_->FileSetExactDate(h, ToDos(time), exact));
  ASSERT_TRUE(env_->FileClose(h));
  struct stat st;
  ASSERT_EQ(::stat((medium_ + "/t.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, asUtc);
  EXPECT_EQ(st.st_mtim.tv_nsec, 0);
  if (tz) setenv("TZ", savedTz.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace platform
