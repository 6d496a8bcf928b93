// The Env the window tests run over: it counts beeps and looks at a
// drive's space, and lets a test act
// before a file is created (to post a click, to fail or to throw), fill
// the medium, ignore a listing's mask, or keep a drive out of the table.
//
// A run's copies call it from the workers of its copy pool: their hooks
// are taken one at a time, on the test's own thread where the toolkit
// can run them there (runOnTestThread), so that a hook may look at and
// act on the windows.
#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/env.h"
#include "scoped_env.h"

namespace ui_test {

class TestEnv : public platform::EnvWrapper {
 public:
  explicit TestEnv(platform::Env* target);
  ~TestEnv() override;
  TestEnv(const TestEnv&) = delete;
  TestEnv& operator=(const TestEnv&) = delete;

  void Beep() override { ++beeps; }
  bool GetDiskSpace(char letter, platform::DiskSpace* space) override {
    ++diskSpaceLooks;
    return target()->GetDiskSpace(letter, space);
  }
  std::int32_t FileCreate(const std::string& path, platform::Share share) override;
  std::int32_t FileWrite(std::int32_t handle, const void* buffer, std::int32_t count) override;
  std::int64_t FileCopyData(std::int32_t in, std::int32_t out, std::int64_t count) override;
  bool FileClose(std::int32_t handle) override;
  std::unique_ptr<platform::Listing> FindFirst(const std::string& pattern,
                                               std::int32_t mask) override;
  std::vector<platform::DriveInfo> Drives() override;

  int beeps = 0;
  int diskSpaceLooks = 0;
  // Called with the path before every creation; returns false to fail it.
  std::function<bool(const std::string& path)> beforeCreate;
  // Runs a call on the test's thread and waits for it, at that thread's
  // next turn of events; when empty, a worker's hook runs on the worker.
  // Windows: through a message-only window of the test's thread.
  std::function<void(const std::function<void()>& call)> runOnTestThread;
  // When set, every write to a file created on drive e: writes nothing.
  bool mediumFull = false;
  // When set, listings return every entry whatever the mask asks for, as
  // a system that leaves the filtering to its caller.
  bool ignoreListingMask = false;
  // Letters the drive table leaves out, as drives without a medium yet.
  std::set<char> hiddenDrives;

 private:
  bool BeforeCreate(const std::string& path);
  bool OnMedium(std::int32_t handle);

  const std::thread::id testThread_ = std::this_thread::get_id();
  void* callWindow_ = nullptr;  // Windows: the HWND of runOnTestThread
  std::mutex hookMutex_;     // one worker's hook at a time
  std::mutex handlesMutex_;  // mediumHandles_
  std::set<std::int32_t> mediumHandles_;
  testing_support::ScopedEnv installed_;
};

}  // namespace ui_test
