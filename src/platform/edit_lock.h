// Makes the edits of one file (a load, a change and a save) take turns
// among every copy of the program, so that none of them is lost: while it
// lives it holds the lock file name + ".lck" beside the file, opened for
// this process alone (Env::HoldLockFile), and deletes it when it goes.
// Readers of the file itself are not held up.
//
//   const platform::EditLock lock(engine::FolderListPath());
//   engine::LoadFolderList();  ...change...  engine::SaveFolderList();
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class EditLock {
 public:
  // Waits a few seconds for another copy's edit. Throws EFOpenError naming
  // the lock file when it cannot be made or stays held.
  explicit EditLock(const std::string& fileName);
  ~EditLock();
  EditLock(const EditLock&) = delete;
  EditLock& operator=(const EditLock&) = delete;

 private:
  std::string lockName_;
  std::int32_t handle_ = 0;
};

}  // namespace platform
