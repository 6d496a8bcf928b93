// Names a Windows file system cannot hold, on the media that hold them and
// on those that do not: a mount table gives a temporary folder's device
// each medium's file system type.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/error_codes.h"
#include "platform/posix_env.h"
#include "temp_drives.h"

namespace platform {
namespace {

class MediumNames : public ::testing::TestWithParam<std::pair<const char*, bool>> {
 protected:
  void SetUp() override {
    medium_ = drives_.Root() + "/stick";
    std::filesystem::create_directories(medium_);
    struct stat st;
    ASSERT_EQ(::stat(medium_.c_str(), &st), 0);
    const std::string table = drives_.Root() + "/mountinfo";
    testing_support::WriteHostFile(
        table, "40 1 " + std::to_string(major(st.st_dev)) + ":" +
                   std::to_string(minor(st.st_dev)) + " / " + medium_ + " rw - " +
                   GetParam().first + " /dev/sdz1 rw\n");
    PosixEnvOptions o;
    o.drives = {{'e', DriveKind::Removable, medium_}};
    o.mountTable = table;
    env_ = NewPosixEnv(o);
  }

  // Whether the call succeeded, or failed with 123 and made nothing.
  template <typename Result>
  bool Held(Result result, Result failure, const char* host) {
    if (result != failure) return true;
    EXPECT_EQ(env_->LastError(), kErrInvalidName) << host;
    EXPECT_FALSE(std::filesystem::exists(medium_ + "/" + host)) << host;
    return false;
  }

  testing_support::TempDrives drives_;
  std::string medium_;
  std::unique_ptr<PosixEnv> env_;
};

TEST_P(MediumNames, WhatNoWindowsNameHoldsOnlyWhereTheMediumHoldsIt) {
  const bool holdsAny = GetParam().second;
  const std::int32_t h = env_->FileCreate("E:\\a〓U+003A〓b", Share::Exclusive);
  EXPECT_EQ(Held(h, -1, "a:b"), holdsAny);
  if (h > 0) {
    EXPECT_TRUE(env_->FileClose(h));
  }
  EXPECT_EQ(Held(env_->CreateDir("E:\\latin〓0xE9〓"), false, "latin\xe9"), holdsAny);
  // Looked up, also where its folder is missing, as a run looks up a copy.
  EXPECT_EQ(env_->FindFirst("E:\\none\\tab〓U+0009〓", faAnyFile | faSkipDosFlags), nullptr);
  EXPECT_EQ(env_->LastError() == kErrInvalidName, !holdsAny);
  if (holdsAny) {
    EXPECT_TRUE(std::filesystem::exists(medium_ + "/a:b"));
    EXPECT_NE(env_->FindFirst("E:\\a〓U+003A〓b", faAnyFile | faSkipDosFlags), nullptr);
  }
  // Every medium holds what Windows names hold.
  const std::int32_t plain = env_->FileCreate("E:\\caf〓U+00E9〓 〓U+1F600〓", Share::Exclusive);
  ASSERT_GT(plain, 0);
  EXPECT_TRUE(env_->FileClose(plain));
  EXPECT_TRUE(std::filesystem::exists(medium_ + "/caf\xC3\xA9 \xF0\x9F\x98\x80"));
}

std::string TypeName(const ::testing::TestParamInfo<std::pair<const char*, bool>>& info) {
  std::string name = info.param.first;
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Types, MediumNames,
                         ::testing::Values(std::pair{"vfat", false}, std::pair{"msdos", false},
                                           std::pair{"exfat", false}, std::pair{"ntfs3", false},
                                           std::pair{"fuseblk", false}, std::pair{"ext4", true},
                                           std::pair{"tmpfs", true},
                                           std::pair{"fuse.sshfs", true}),
                         TypeName);

}  // namespace
}  // namespace platform
