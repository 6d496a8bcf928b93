/*
 * Checks the parser of mountinfo-style mount tables and the lookup of one option in a
 * comma-separated mount option string. The parser keeps only whole lines and decodes each mount's
 * fields, and option names match only whole.
 */
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "platform/posix/mount_table.h"

namespace platform::posix {
namespace {

TEST(MountTable, ParsesTheLinesOfMountinfo) {
  const auto mounts = ParseMountInfo(
      "22 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
      "30 22 8:17 / /media/me/My\\040Stick rw,nosuid master:3 propagate_from:2 - vfat "
      "/dev/sdb1 rw,fmask=0022,tz=UTC\n"
      "31 22 7:0 / /run/media/me/DISK rw - fuseblk /dev/loop0 rw,allow_other\n"
      "32 22 0:45 /sub /mnt/ram/ rw - tmpfs tmpfs rw,size=1024k\n"
      "garbage\n"
      "33 22 0:46 / /mnt/x rw\n"
      "34 22 x:46 / /mnt/y rw - tmpfs tmpfs rw\n");
  // Only four of the seven lines survive: "garbage", the line with no " - " separator and the line
  // whose device number is not numeric are dropped.
  ASSERT_EQ(mounts.size(), 4u);
  EXPECT_EQ(mounts[0].point, "/");
  EXPECT_EQ(mounts[0].device, makedev(254, 1));
  // The mount point's "\040" is the octal escape for a space.
  EXPECT_EQ(mounts[1].point, "/media/me/My Stick");
  EXPECT_EQ(mounts[1].type, "vfat");
  EXPECT_EQ(mounts[1].source, "/dev/sdb1");
  EXPECT_EQ(mounts[1].options, "rw,fmask=0022,tz=UTC");
  EXPECT_EQ(mounts[2].type, "fuseblk");
  EXPECT_EQ(mounts[2].device, makedev(7, 0));
  // The trailing slash of "/mnt/ram/" is dropped, and the mounted root "/sub" does not become the
  // point.
  EXPECT_EQ(mounts[3].point, "/mnt/ram");
  EXPECT_EQ(mounts[3].source, "tmpfs");
}

TEST(MountTable, FindsAnOptionWithOrWithoutItsValue) {
  std::string value = "unchanged";
  EXPECT_TRUE(HasMountOption("rw,tz=UTC,flush", "tz", &value));
  EXPECT_EQ(value, "UTC");
  EXPECT_TRUE(HasMountOption("rw,tz=UTC,flush", "flush", &value));
  EXPECT_EQ(value, "");
  // "tzx" and "xtz" only contain "tz", so neither matches.
  EXPECT_FALSE(HasMountOption("rw,tzx=1,xtz=2", "tz"));
  EXPECT_TRUE(HasMountOption("time_offset=-60", "time_offset", &value));
  EXPECT_EQ(value, "-60");
  EXPECT_FALSE(HasMountOption("", "rw"));
}

}  // namespace
}  // namespace platform::posix
