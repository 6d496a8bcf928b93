// The lock of a file's edits: waited for while another copy holds it,
// given up on with the lock file named.
#include "platform/edit_lock.h"

#include <gtest/gtest.h>

#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "scoped_env.h"
#include "temp_drives.h"

namespace platform {
namespace {

// Another copy holds the lock file for a number of attempts (-1: for good).
class HeldLock : public EnvWrapper {
 public:
  explicit HeldLock(int heldAttempts) : EnvWrapper(Env::Default()), held_(heldAttempts) {}
  std::int32_t FileCreate(const std::string& p, Share s) override {
    if (p.ends_with(".lck")) {
      ++attempts;
      if (held_ != 0) {
        if (held_ > 0) --held_;
        refused_ = true;
        return -1;
      }
    }
    refused_ = false;
    return EnvWrapper::FileCreate(p, s);
  }
  int LastError() override { return refused_ ? kErrSharingViolation : EnvWrapper::LastError(); }
  int attempts = 0;

 private:
  int held_;
  bool refused_ = false;
  testing_support::ScopedEnv installed_{this};
};

class EditLockTest : public ::testing::Test {
 protected:
  void SetUp() override { drives.Map('e'); }
  testing_support::TempDrives drives;
};

TEST_F(EditLockTest, WaitsForAnotherCopysEdit) {
  HeldLock other(3);
  {
    const EditLock lock("E:\\Muravelt.txt");
    EXPECT_EQ(other.attempts, 4);
    // Held: the lock file is this process's alone, the file is free.
    EXPECT_EQ(Env::Default()->FileOpen("E:\\Muravelt.txt.lck", Access::Read, Share::DenyWrite), -1);
    EXPECT_EQ(Env::Default()->LastError(), kErrSharingViolation);
  }
  const std::int32_t h = Env::Default()->FileOpen("E:\\Muravelt.txt.lck", Access::Read, Share::Exclusive);
  EXPECT_GT(h, 0);
  Env::Default()->FileClose(h);
}

TEST_F(EditLockTest, GivesUpNamingTheLockFile) {
  {
    HeldLock other(-1);
    try {
      const EditLock lock("E:\\Muravelt.txt");
      ADD_FAILURE() << "no error";
    } catch (const EFOpenError& error) {
      EXPECT_STREQ(error.what(),
                   "ファイル E:\\Muravelt.txt.lck を開けません (ﾌｧｲﾙは別のﾌﾟﾛｾｽが使用中です)");
    }
  }
  // Not to be made: at once.
  EXPECT_THROW(const EditLock lock("E:\\nodir\\Muravelt.txt"), EFOpenError);
}

}  // namespace
}  // namespace platform
