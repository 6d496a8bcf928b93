// Copies onto the file systems of real removable media: exFAT and NTFS
// through their FUSE drivers and ext4 through the kernel, each an image
// mounted in a private namespace. What a copy is given must read back the
// same, also after the medium was mounted again, and sit where the medium
// keeps it (NTFS: its own attributes).
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/error_codes.h"
#include "platform/posix_env.h"
#include "private_mounts.h"

namespace platform {
namespace {

using testing_support::ImageKind;

constexpr std::int32_t kDosBits = faReadOnly | faHidden | faSysFile | faArchive;

struct MediumCase {
  ImageKind kind;
  std::int32_t readBack;  // of read-only, hidden and archive given
  std::int32_t kept;      // WhatDriveKeeps after the copy
};

std::string PrintCase(const ::testing::TestParamInfo<MediumCase>& info) {
  return testing_support::NameOf(info.param.kind);
}

void PrintTo(const MediumCase& c, std::ostream* os) { *os << testing_support::NameOf(c.kind); }

// A summer and a winter date, with an odd second that a DOS time cannot hold.
const DateTime kSummer{2004, 7, 20, 9, 0, 3};
const DateTime kWinter{2004, 1, 20, 17, 30, 58};

std::unique_ptr<PosixEnv> EnvOn(const std::string& point) {
  PosixEnvOptions o;
  o.drives = {{'e', DriveKind::Removable, point}};
  return NewPosixEnv(o);
}

void Copy(Env& env, const std::string& path, const DateTime& time, std::int32_t attr) {
  const std::int32_t h = env.FileCreate(path, Share::Exclusive);
  ASSERT_GT(h, 0) << path << " " << env.LastError();
  ASSERT_EQ(env.FileWrite(h, "data", 4), 4);
  ASSERT_TRUE(env.FileSetDate(h, ToDos(time))) << env.LastError();
  ASSERT_TRUE(env.FileClose(h));
  ASSERT_TRUE(env.FileSetAttr(path, attr)) << env.LastError();
}

// name -> DOS time and the four DOS bits, as a listing gives them.
std::map<std::string, std::pair<DosDateTime, std::int32_t>> Listed(Env& env) {
  std::map<std::string, std::pair<DosDateTime, std::int32_t>> out;
  auto listing = env.FindFirst("E:\\*.txt", faAnyFile);
  FindData d;
  while (listing && listing->Next(&d)) out[d.Name] = {d.Time, d.Attr & kDosBits};
  return out;
}

class RemovableMedia : public ::testing::TestWithParam<MediumCase> {};

TEST_P(RemovableMedia, ACopyReadsBackWithItsTimeAndAttributesAfterARemount) {
  if (!testing_support::RunInPrivateMounts()) return;
  const MediumCase c = GetParam();
  std::string missing;
  if (!testing_support::ImageToolsPresent(c.kind, &missing)) GTEST_SKIP() << missing;
  char tmpl[] = "/tmp/muravelt-medium-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string image = std::string(tmpl) + "/stick.img";
  const std::string point = std::string(tmpl) + "/STICK";
  ASSERT_EQ(::mkdir(point.c_str(), 0755), 0);
  ASSERT_EQ(testing_support::FormatImage(c.kind, image, "STICK"), "");
  ASSERT_EQ(testing_support::MountImage(c.kind, image, point), "");

  const std::int32_t given = faReadOnly | faHidden | faArchive;
  std::map<std::string, std::pair<DosDateTime, std::int32_t>> expected = {
      {"summer.txt", {ToDos(kSummer), c.readBack}}, {"winter.txt", {ToDos(kWinter), c.readBack}}};
  {
    auto env = EnvOn(point);
    Copy(*env, "E:\\summer.txt", kSummer, given);
    Copy(*env, "E:\\winter.txt", kWinter, given);
    EXPECT_EQ(Listed(*env), expected);
    const DriveKeeps keeps = env->WhatDriveKeeps('e');
    EXPECT_EQ(keeps.attributes, c.kept);
    EXPECT_TRUE(keeps.times);
    if (c.readBack & faReadOnly) {
      // Created anew over a read-only copy: refused, as Windows refuses it.
      EXPECT_EQ(env->FileCreate("E:\\summer.txt", Share::Exclusive), -1);
      EXPECT_EQ(env->LastError(), kErrAccessDenied);
    }
  }
  const std::string summer = point + "/summer.txt";
  unsigned char ntfs[4] = {};
  if (c.kind == ImageKind::Ntfs) {
    // NTFS's own attributes, big-endian: read-only, hidden, archive.
    ASSERT_EQ(::getxattr(summer.c_str(), "system.ntfs_attrib_be", ntfs, 4), 4);
    EXPECT_EQ(ntfs[3], 0x23);
    EXPECT_LT(::getxattr(summer.c_str(), "user.DOSATTRIB", nullptr, 0), 0);
  }
  if (c.kind == ImageKind::Ext4) {
    char value[8] = {};
    EXPECT_EQ(::getxattr(summer.c_str(), "user.DOSATTRIB", value, sizeof value), 3);
    EXPECT_STREQ(value, "0x2");
  }

  ASSERT_EQ(testing_support::Unmount(point), "");
  ASSERT_EQ(testing_support::MountImage(c.kind, image, point), "");
  {
    auto env = EnvOn(point);
    EXPECT_EQ(Listed(*env), expected);
    // Cleared again, in the same form.
    EXPECT_TRUE(env->FileSetAttr("E:\\summer.txt", faArchive));
    EXPECT_EQ(env->FileGetAttr("E:\\summer.txt") & kDosBits, faArchive);
  }
  if (c.kind == ImageKind::Ntfs) {
    ASSERT_EQ(::getxattr(summer.c_str(), "system.ntfs_attrib_be", ntfs, 4), 4);
    EXPECT_EQ(ntfs[3] & 0x27, 0x20);
  }
  ASSERT_EQ(testing_support::Unmount(point), "");
  std::filesystem::remove_all(tmpl);
}

INSTANTIATE_TEST_SUITE_P(
    Images, RemovableMedia,
    ::testing::Values(
        // exFAT's FUSE driver keeps neither permission bits nor xattrs.
        MediumCase{ImageKind::Exfat, faArchive, 0},
        MediumCase{ImageKind::Ntfs, faReadOnly | faHidden | faArchive, kDosBits},
        MediumCase{ImageKind::Ext4, faReadOnly | faHidden | faArchive,
                   faReadOnly | faHidden | faSysFile}),
    PrintCase);

}  // namespace
}  // namespace platform
