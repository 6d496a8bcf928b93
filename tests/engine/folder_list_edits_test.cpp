// The folder list on the medium as "list add" and the editor change it: a
// save killed at any point leaves the old list or the new one, and edits
// from two copies of the program at once take turns.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "platform/edit_lock.h"
#include "platform/env.h"
#include "platform/errors.h"
#include "process_runner.h"
#include "scoped_env.h"
#include "temp_drives.h"

namespace {

using engine::FolderList;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

// Ends its process at the killAt-th call that a save makes (1 the first),
// before the call is made.
class KilledDuringSave : public platform::EnvWrapper {
 public:
  explicit KilledDuringSave(int killAt) : EnvWrapper(platform::Env::Default()), killAt_(killAt) {}

  std::int32_t FileGetAttr(const std::string& p) override {
    Call();
    return target()->FileGetAttr(p);
  }
  std::int32_t FileCreate(const std::string& p, platform::Share s) override {
    Call();
    return target()->FileCreate(p, s);
  }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    Call();
    return target()->FileWrite(h, b, n);
  }
  bool FileFlush(std::int32_t h) override {
    Call();
    return target()->FileFlush(h);
  }
  bool FileClose(std::int32_t h) override {
    Call();
    return target()->FileClose(h);
  }
  bool FileReplace(const std::string& f, const std::string& t) override {
    Call();
    return target()->FileReplace(f, t);
  }

 private:
  void Call() {
    if (++calls_ == killAt_) std::raise(SIGKILL);
  }
  int killAt_;
  int calls_ = 0;
  testing_support::ScopedEnv installed_{this};
};

class FolderListEditsTest : public ::testing::Test {
 protected:
  FolderListEditsTest() {
    drives_.Map('e');
    filesub::SetBackupDrive("e:");
  }
  std::string ListFile() const { return drives_.Host('e', "Muravelt.txt"); }
  testing_support::TempDrives drives_;
};

TEST_F(FolderListEditsTest, ASaveKilledAnywhereLeavesTheOldListOrTheNewOne) {
  const std::string before = "CMT=Photos\r\nDIR=C:\\Old\r\n";
  const std::string after = "CMT=Photos\r\nDIR=C:\\Old\r\nDIR=C:\\New\r\n";
  bool sawOld = false, sawNew = false;
  for (int killAt = 1;; ++killAt) {
    WriteHostFile(ListFile(), before);
    const int status = testing_support::RunInChild([&] {
      engine::LoadFolderList(platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList);
      FolderList.Lines.Add("DIR=C:\\New");
      const KilledDuringSave kill(killAt);
      engine::SaveFolderList(filesub::BackupDrive.Text(), engine::FolderList);
      return 0;
    });
    const std::string list = ReadHostFile(ListFile());
    EXPECT_TRUE(list == before || list == after) << "killed at call " << killAt << ": " << list;
    (list == before ? sawOld : sawNew) = true;
    if (status == 0) break;  // the save made fewer calls: it ran to its end
    ASSERT_EQ(status, -1);
    ASSERT_LT(killAt, 100);
  }
  EXPECT_TRUE(sawOld && sawNew);
  // What a kill left beside the list is no hindrance to the next save.
  ASSERT_TRUE(engine::LoadFolderList(platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList));
  engine::SaveFolderList(filesub::BackupDrive.Text(), engine::FolderList);
  EXPECT_EQ(ReadHostFile(ListFile()), after);
}

TEST_F(FolderListEditsTest, TwoCopiesAddingAtOnceTakeTurns) {
  WriteHostFile(ListFile(), "CMT=Photos\r\n");
  constexpr int kAdds = 25;
  const auto addFolders = [&](const std::string& name) {
    try {
      for (int i = 0; i < kAdds; ++i) {
        // As "list add" does it: the lock around the load, the change and the save.
        const platform::EditLock lock(engine::FolderListPath(filesub::BackupDrive.Text()));
        engine::LoadFolderList(platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList);
        FolderList.Lines.Add("DIR=C:\\" + name + std::to_string(i));
        engine::SaveFolderList(filesub::BackupDrive.Text(), engine::FolderList);
      }
      return 0;
    } catch (const platform::PlatformError& error) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
      return 1;
    }
  };
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) _exit(addFolders("A"));
  EXPECT_EQ(testing_support::RunInChild([&] { return addFolders("B"); }), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  ASSERT_TRUE(engine::LoadFolderList(platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList));
  const std::vector<std::string>& lines = FolderList.Lines.Lines();
  EXPECT_EQ(lines.size(), 2u * kAdds);
  for (const char* name : {"A", "B"}) {
    for (int i = 0; i < kAdds; ++i) {
      const std::string line = "DIR=C:\\" + std::string(name) + std::to_string(i);
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
  }
}

}  // namespace
