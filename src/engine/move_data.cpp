#include "engine/move_data.h"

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

// True when the system's moves ended the copy: all of the data moved, or
// the source's info could not be read. False leaves the rest to the buffer.
bool MoveBySystem(Env* env, std::int32_t in, std::int32_t out, MovedData& moved) {
  for (;;) {
    const std::int64_t step = env->FileCopyData(in, out, kCopyStep);
    moved.bytes += step;
    if (step == kCopyStep) continue;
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
void MoveThroughBuffer(Env* env, std::int32_t in, std::int32_t out, char* buffer,
                       MovedData& moved) {
  for (;;) {
    const std::int32_t got = env->FileRead(in, buffer, kCopyBufferSize);
    if (got == 0) return;
    if (got < 0) {
      moved.failure = {CopyFailure::Read, env->LastError()};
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

MovedData MoveData(Env* env, std::int32_t in, std::int32_t out, char* buffer) {
  MovedData moved;
  if (MoveBySystem(env, in, out, moved)) return moved;
  MoveThroughBuffer(env, in, out, buffer, moved);
  if (!moved.failure) ReadInfo(env, in, moved);
  return moved;
}

}  // namespace engine
