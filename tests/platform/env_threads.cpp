/*
 * Builds per-thread test data (temporary names, contents of a few sizes, stamp times) and copies
 * one file through an Env the way a run does. The copy opens the source, reads its stamp and size,
 * and creates a temporary file in the folder. It moves up to half the data through FileCopyData
 * and the rest in 4096-byte reads, then sets the date, flushes and closes both handles. Only then
 * does it set the attributes and replace the destination. The step lambda keeps the name of the
 * first failing step, and the steps after a failure are skipped, except the two closes, which
 * always run.
 */
#include "env_threads.h"

#include <cstdio>
#include <string>

#include "platform/date_time.h"

namespace platform {

std::string TempName(int thread, int file) {
  char name[32];
  // Thread and file are packed into one hex number, unique while file stays below 100000; thread
  // 3, file 42 gives 300042, so "~mv0004940A.tmp".
  std::snprintf(name, sizeof name, "~mv%08X.tmp", static_cast<unsigned>(thread * 100000 + file));
  return name;
}

std::string Content(int thread, int file) {
  // Padding is (file % 7) * 700 bytes, so file 13 carries 4200 extra bytes, more than one
  // 4096-byte read.
  return "copy " + std::to_string(thread) + "/" + std::to_string(file) +
         std::string(static_cast<std::size_t>(file % 7) * 700, 'x');
}

DosDateTime TimeOf(int thread, int file) {
  // Seconds are always even, as a DOS time holds them, and the day stays within 1..28 so every
  // month is valid.
  return ToDos(DateTime{2021, 1 + thread, 1 + file % 28, 10, file % 60, 2 * (file % 30)});
}

std::string CopyAsARunDoes(Env* env, const std::string& source, const std::string& folder,
                           const std::string& temp, const std::string& dest, DosDateTime time) {
  const std::int32_t in = env->FileOpen(source, Access::Read, Share::DenyWrite);
  // A handle of zero or below means failure; nothing is open yet, so nothing needs closing.
  if (in <= 0) return "open " + source;
  FileStamp stamp;
  std::int64_t size = 0;
  DosDateTime ignored;
  std::int32_t attr = 0;
  std::string failed;
  auto step = [&](const char* what, bool ok) {
    // Only the first failure is recorded; the return is true while nothing has failed.
    if (!ok && failed.empty()) failed = what;
    return failed.empty();
  };
  step("stamp", env->FileGetStamp(in, &stamp));
  step("info", env->FileGetInfo(in, &ignored, &size, &attr));
  const std::int32_t out = env->FileCreate(folder + temp, Share::Exclusive);
  if (out <= 0) {
    env->FileClose(in);
    // The source handle is closed before returning, since the failed create gives no output
    // handle.
    return "create " + temp;
  }
  step("limit access", env->FileLimitAccess(out, in));
  // Up to half through the system's copy (which may move less, or nothing),
  // the rest through a buffer.
  const std::int64_t half = size / 2;
  if (failed.empty()) {
    const std::int64_t moved = env->FileCopyData(in, out, half);
    // A negative count, or more than was asked for, counts as failure; fewer bytes, down to none,
    // is accepted.
    step("copy data", moved >= 0 && moved <= half);
  }
  char buffer[4096];
  // The loop ends on a read of 0; a negative read fails the step, which also ends the loop.
  for (std::int32_t n; failed.empty() && (n = env->FileRead(in, buffer, sizeof buffer)) != 0;)
    step("read and write", n > 0 && env->FileWrite(out, buffer, n) == n);
  if (failed.empty()) step("set date", env->FileSetDate(out, time));
  if (failed.empty()) step("flush", env->FileFlush(out));
  // Both closes run even after a failure, so no handle is left open.
  step("close", env->FileClose(out));
  step("close source", env->FileClose(in));
  if (failed.empty()) step("set attributes", env->FileSetAttr(folder + temp, faArchive));
  if (failed.empty()) step("get attributes", env->FileGetAttr(folder + temp) >= 0);
  if (!failed.empty()) return failed + " of " + temp;
  // The replace happens only when every step succeeded; an empty result means success.
  if (!env->FileReplace(folder + temp, folder + dest)) return "replace " + dest;
  return {};
}

}  // namespace platform
