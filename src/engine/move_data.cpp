#include "engine/move_data.h"

#include <algorithm>

#include "engine/copy_buffer.h"
#include "platform/error_codes.h"

namespace engine {

using platform::Env;

namespace {

// The most the system's copy is asked to move in one call.
constexpr std::int64_t kCopyStep = std::int64_t{1} << 20;

bool ReadInfo(Env* env, std::int32_t in, MovedData& moved) {
  if (env->FileGetInfo(in, &moved.time, &moved.size, &moved.attr)) return true;
  moved.failure = {CopyFailure::Read, env->LastError()};
  return false;
}

// More than the source held when it was opened: it is being written to.
bool Overran(std::int64_t size, MovedData& moved) {
  if (moved.bytes <= size) return false;
  moved.failure = {CopyFailure::Changed};
  return true;
}

bool GivenWay(const GiveWay& giveWay, MovedData& moved) {
  if (!giveWay()) return false;
  moved.failure = {CopyFailure::Medium, platform::kErrDiskFull};
  moved.gaveWay = true;
  return true;
}

// True when the system's moves ended the copy: all of the data moved, the
// source overran its size, it gave way, or its info could not be read.
// False leaves the rest to the buffer.
bool MoveBySystem(Env* env, std::int32_t in, std::int32_t out, std::int64_t size,
                  const GiveWay& giveWay, MovedData& moved) {
  for (;;) {
    if (GivenWay(giveWay, moved)) return true;
    // One byte past the size, no more: enough to tell that it grew.
    const std::int64_t ask =
        std::min(kCopyStep, std::max<std::int64_t>(size - moved.bytes, 0) + 1);
    const std::int64_t step = env->FileCopyData(in, out, ask);
    moved.bytes += step;
    if (Overran(size, moved)) return true;
    if (step == ask) continue;
    if (step == 0) return false;  // declined, failed, or at the end
    // A short step is mostly the end, as the size tells.
    if (!ReadInfo(env, in, moved)) return true;
    if (moved.size <= moved.bytes) return true;
  }
}

// A short count means the medium is full, unless the file has reached the
// largest size its file system allows.
CopyFailure ShortWrite(Env* env, std::int32_t put) {
  const int last = env->LastError();
  const int error = put < 0 || last == platform::kErrFileTooLarge ? last : platform::kErrDiskFull;
  return {error == platform::kErrFileTooLarge ? CopyFailure::TooLarge : CopyFailure::Medium,
          error};
}

// The rest through buffer, telling a failed read from a failed write.
void MoveThroughBuffer(Env* env, std::int32_t in, std::int32_t out, std::int64_t size,
                       char* buffer, const GiveWay& giveWay, MovedData& moved) {
  for (;;) {
    if (GivenWay(giveWay, moved)) return;
    const std::int32_t got = env->FileRead(in, buffer, kCopyBufferSize);
    if (got == 0) return;
    if (got < 0) {
      moved.failure = {CopyFailure::Read, env->LastError()};
      return;
    }
    // What is past the size is not written.
    if (moved.bytes + got > size) {
      moved.failure = {CopyFailure::Changed};
      return;
    }
    const std::int32_t put = env->FileWrite(out, buffer, got);
    if (put != got) {
      moved.failure = ShortWrite(env, put);
      return;
    }
    moved.bytes += got;
  }
}

}  // namespace

MovedData MoveData(Env* env, std::int32_t in, std::int32_t out, std::int64_t size,
                   char* buffer, GiveWay giveWay) {
  MovedData moved;
  if (MoveBySystem(env, in, out, size, giveWay, moved)) return moved;
  MoveThroughBuffer(env, in, out, size, buffer, giveWay, moved);
  if (!moved.failure) ReadInfo(env, in, moved);
  return moved;
}

}  // namespace engine
