// An open file of an Env, closed through that Env when its owner leaves
// the scope, so that every way out of a copy lets its files go.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/env.h"

namespace engine {

class FileHandle {
 public:
  // handle as an open or create call returned it: open when above 0.
  FileHandle(platform::Env* env, std::int32_t handle) : env_(env), handle_(handle) {}
  ~FileHandle() {
    if (IsOpen()) env_->FileClose(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool IsOpen() const { return handle_ > 0; }
  std::int32_t Get() const { return handle_; }
  // Closes the open file now; false when closing failed (its data may not
  // have reached the medium).
  bool Close() { return env_->FileClose(std::exchange(handle_, 0)); }

 private:
  platform::Env* env_;
  std::int32_t handle_;
};

}  // namespace engine
