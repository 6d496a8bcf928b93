/*
 * Holds the process-wide Env pointer and the default bodies of Env's non-pure calls. SetDefault
 * swaps the pointer and takes no ownership. Exact dates fall back to DOS dates. Lock files use
 * FileCreate, FileClose and DeleteFile.
 */
#include "platform/env.h"

#include <utility>

#include "platform/env_default.h"

namespace platform {

namespace internal {
Env* defaultEnv = nullptr;
}  // namespace internal

Env* Env::SetDefault(Env* env) {
  Env* previous = internal::defaultEnv;
  internal::defaultEnv = env;
  return previous;
}

DriveKeeps Env::WhatDriveKeeps(char) { return DriveKeeps(); }

bool Env::FileSetExactDate(std::int32_t handle, DosDateTime time, std::int64_t) {
  return FileSetDate(handle, time);
}

std::int32_t Env::HoldLockFile(const std::string& path) {
  return FileCreate(path, Share::Exclusive);
}

bool Env::ReleaseLockFile(std::int32_t handle, const std::string& path) {
  // Closed first, since this process's own exclusive open would refuse the delete.
  const bool closed = FileClose(handle);
  // Refused while another copy holds it by now: that one deletes it.
  DeleteFile(path);
  return closed;
}

std::int64_t Env::FileCopyData(std::int32_t, std::int32_t, std::int64_t) { return 0; }

}  // namespace platform
