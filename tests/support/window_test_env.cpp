#include "window_test_env.h"

namespace ui_test {

TestEnv::TestEnv(platform::Env* target)
    : platform::EnvWrapper(target), installed_(this) {}

std::int32_t TestEnv::FileCreate(const std::string& path, platform::Share share) {
  if (beforeCreate && !beforeCreate(path)) return -1;
  const std::int32_t handle = target()->FileCreate(path, share);
  if (handle > 0 && (path[0] == 'e' || path[0] == 'E')) mediumHandles_.insert(handle);
  return handle;
}

bool TestEnv::FileClose(std::int32_t handle) {
  mediumHandles_.erase(handle);
  return target()->FileClose(handle);
}

std::int32_t TestEnv::FileWrite(std::int32_t handle, const void* buffer, std::int32_t count) {
  if (mediumFull && mediumHandles_.count(handle) != 0) return 0;
  return target()->FileWrite(handle, buffer, count);
}

std::int64_t TestEnv::FileCopyData(std::int32_t in, std::int32_t out, std::int64_t count) {
  // Declined, so that a full medium meets the copy's writes.
  if (mediumFull && mediumHandles_.count(out) != 0) return 0;
  return target()->FileCopyData(in, out, count);
}

std::unique_ptr<platform::Listing> TestEnv::FindFirst(const std::string& pattern,
                                                     std::int32_t mask) {
  return target()->FindFirst(pattern, ignoreListingMask ? platform::faAnyFile : mask);
}

std::vector<platform::DriveInfo> TestEnv::Drives() {
  std::vector<platform::DriveInfo> drives = target()->Drives();
  std::erase_if(drives, [this](const platform::DriveInfo& drive) {
    return hiddenDrives.count(drive.letter) != 0;
  });
  return drives;
}

}  // namespace ui_test
