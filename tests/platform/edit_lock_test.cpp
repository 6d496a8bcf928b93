// The lock of a file's edits: waited for while another copy holds it,
// given up on with the lock file named, gone once let go, and one holder
// at a time among copies that come and go at once.
#include "platform/edit_lock.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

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
  std::int32_t HoldLockFile(const std::string& p) override {
    if (p.ends_with(".lck")) {
      ++attempts;
      if (held_ != 0) {
        if (held_ > 0) --held_;
        refused_ = true;
        return -1;
      }
    }
    refused_ = false;
    return EnvWrapper::HoldLockFile(p);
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
  // Let go: nothing is left beside the file.
  EXPECT_FALSE(Env::Default()->FileExists("E:\\Muravelt.txt.lck"));
}

// Each of several copies adds one to a count under the lock, over and over,
// while the others let it go and take it: no add is lost (a copy that held
// a lock file its holder had just deleted would hold no lock), and no lock
// file stays.
TEST_F(EditLockTest, OneHolderAtATimeAndNoFileLeft) {
  constexpr int kCopies = 4, kAdds = 40;
  const std::string count = drives.Host('e', "count.txt");
  testing_support::WriteHostFile(count, "0");
  std::vector<std::thread> copies;
  for (int i = 0; i < kCopies; ++i) {
    copies.emplace_back([&] {
      for (int n = 0; n < kAdds; ++n) {
        const EditLock lock("E:\\count.txt");
        const int now = std::stoi(testing_support::ReadHostFile(count));
        testing_support::WriteHostFile(count, std::to_string(now + 1));
      }
    });
  }
  for (std::thread& t : copies) t.join();
  EXPECT_EQ(testing_support::ReadHostFile(count), std::to_string(kCopies * kAdds));
  EXPECT_FALSE(Env::Default()->FileExists("E:\\count.txt.lck"));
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
