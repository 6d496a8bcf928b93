/*
 * Wraps the platform environment's file calls with checks: each call tests its arguments and ends
 * the program through FatalError on misuse, so a caller gets either a usable handle or no return
 * at all. _FileOpen turns the mode into create, read-only or read-write access, always exclusive,
 * and sends every failed open to OpenFailed. Read and write pass Env's result back unchanged once
 * their checks pass.
 */
#include "FileSub/FileSub.h"

#include "FileSub/open_failed.h"
#include "platform/env.h"

namespace filesub {

using platform::Env;

// Never returns, since FatalError ends the process; the settings save calls it too, so both report
// a refused file in the same words.
void OpenFailed(const std::string& name, const std::string& mode) {
  FatalError("_FileOpen / [" + name + "] <" + mode + "> オープン失敗");
}

std::int32_t _FileOpen(const std::string& name, const std::string& mode) {
  CheckFileName("_FileOpen", name);
  const bool read = mode == "r";
  const bool create = mode == "c";
  // Only "r", "c" and "rw" are accepted; any other string, an empty one included, ends the program
  // before any file is touched.
  if (!read && !create && mode != "rw")
    FatalError("_FileOpen / [" + mode + "] モードエラー");

  Env* env = Env::Default();
  std::int32_t handle;
  if (create) {
    handle = env->FileCreate(name, platform::Share::Exclusive);
  } else if (read) {
    // The open itself finds an existing file; the existence test is left
    // for a failed open, which saves a look-up on every copy.
    handle = env->FileOpen(name, platform::Access::Read,
                           platform::Share::Exclusive);
    // Returns 0 only when the file is absent; a file that is there but would not open falls
    // through to OpenFailed, so 0 always means "no such file".
    if (handle <= 0 && !env->FileExists(name)) return 0;
  } else if (env->FileExists(name)) {
    // With "rw", an existing file is opened and a missing one is created at the next branch; the
    // existence test and the open are separate calls.
    handle = env->FileOpen(name, platform::Access::ReadWrite,
                           platform::Share::Exclusive);
  } else {
    handle = env->FileCreate(name, platform::Share::Exclusive);
  }
  // Handles are positive: a 0 or negative handle from either create or open ends the program.
  if (handle <= 0) OpenFailed(name, mode);
  return handle;
}

std::int32_t _FileRead(std::int32_t handle, void* buffer, std::int32_t count) {
  // A short or negative count is returned as it stands; judging it is the caller's task.
  if (handle <= 0) FatalError("_FileRead / fhが異常");
  if (buffer == nullptr) FatalError("_FileRead / bufが Nil");
  if (count <= 0) FatalError("_FileRead / sizeが不正値");
  return Env::Default()->FileRead(handle, buffer, count);
}

std::int32_t _FileWrite(std::int32_t handle, const void* buffer,
                        std::int32_t count) {
  if (handle <= 0) FatalError("_FileWrite / fhが異常");
  if (buffer == nullptr) FatalError("_FileWrite / bufが Nil");
  if (count <= 0) FatalError("_FileWrite / sizeが不正値");
  return Env::Default()->FileWrite(handle, buffer, count);
}

void _FileClose(std::int32_t handle) {
  if (handle <= 0) FatalError("_FileClose / fhが異常");
  Env::Default()->FileClose(handle);
}

}  // namespace filesub
