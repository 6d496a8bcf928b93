#include "engine/run_log.h"

#include <algorithm>
#include <cstdint>
#include <thread>  // not <chrono>: its texts have no CP932 form

#include "FileSub/FileSub.h"
#include "platform/drive_path.h"
#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/text_file.h"

namespace engine {

using platform::Access;
using platform::Env;
using platform::SeekOrigin;
using platform::Share;

const std::string& AbortMarker() {
  static const std::string marker = "◇◇◇  中断  ◇◇◇";
  return marker;
}

const std::string& CutMarker() {
  static const std::string marker = "◇◇◇  前の記録は途中で切れている  ◇◇◇";
  return marker;
}

namespace {

std::string NotLoggedText(const std::string& fileName, const std::string& reason,
                          bool logIntact) {
  std::string text = "レポートはログに記録されていません";
  if (!logIntact) text += "。ログの末尾にレポートの一部が残っている可能性があります";
  return text + " (ファイル " + fileName + ": " + reason + ")";
}

// The other copy holds the lock only while it appends one report.
constexpr auto kLockPause = std::chrono::milliseconds(50);
constexpr int kLockAttempts = 100;

// Holds the lock file, opened for this process alone, while it lives.
class LogLock {
 public:
  LogLock(Env* env, const std::string& name) : env_(env) {
    for (int attempt = 1;; ++attempt) {
      handle_ = env->FileCreate(name, Share::Exclusive);
      if (handle_ > 0) return;
      const int code = env->LastError();
      if (code != platform::kErrSharingViolation || attempt == kLockAttempts)
        throw RunLogError(name, platform::SystemErrorText(code));
      std::this_thread::sleep_for(kLockPause);
    }
  }
  ~LogLock() { env_->FileClose(handle_); }
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;

 private:
  Env* env_;
  std::int32_t handle_ = 0;
};

// The end of the log: its size and its last bytes, as many as the append's
// 0x1A cut may take away.
struct LogEnd {
  bool exists = false;
  std::int64_t size = 0;
  std::string tail;
  bool operator==(const LogEnd&) const = default;
};

constexpr std::int64_t kCutReach = 128;

// False, with the error code, when the log exists but cannot be read.
bool ReadLogEnd(Env* env, const std::string& name, LogEnd* end, int* code) {
  *end = {};
  const std::int32_t handle = env->FileOpen(name, Access::Read, Share::DenyWrite);
  if (handle <= 0) {
    *code = env->LastError();
    return *code == platform::kErrFileNotFound;
  }
  end->exists = true;
  end->size = env->FileSeek(0, handle, SeekOrigin::End);
  bool read = end->size >= 0;
  if (read && end->size > 0) {
    const auto count = static_cast<std::int32_t>(std::min(end->size, kCutReach));
    end->tail.resize(static_cast<std::size_t>(count));
    read = env->FileSeek(end->size - count, handle, SeekOrigin::Begin) >= 0 &&
           env->FileRead(handle, end->tail.data(), count) == count;
  }
  if (!read) *code = env->LastError();
  env->FileClose(handle);
  return read;
}

// Puts the log back as it was before the append; false when that failed.
bool RestoreLogEnd(Env* env, const std::string& name, const LogEnd& before) {
  LogEnd now;
  int code = 0;
  if (ReadLogEnd(env, name, &now, &code) && now == before) return true;
  if (!before.exists) return env->DeleteFile(name);
  const std::int32_t handle = env->FileOpen(name, Access::ReadWrite, Share::Exclusive);
  if (handle <= 0) return false;
  const auto count = static_cast<std::int32_t>(before.tail.size());
  const bool restored =
      env->FileSeek(before.size - count, handle, SeekOrigin::Begin) >= 0 &&
      (count == 0 || env->FileWrite(handle, before.tail.data(), count) == count) &&
      env->FileTruncate(handle);
  return env->FileClose(handle) && restored;
}

// Renames a log that has reached bound over the older log, and leaves end
// as the log now is. A log left open by a killed append stays where it is
// until this append has ended its line after the cut marker.
void MoveFullLog(Env* env, const std::string& logName, const std::string& olderName,
                 std::int64_t bound, LogEnd* end) {
  if (!end->exists || end->size < bound) return;
  if (end->tail.find('\x1A') != std::string::npos ||
      !platform::LineEndBeforeAppend(end->tail).empty())
    return;
  if (env->FileReplace(logName, olderName)) {
    *end = {};
    return;
  }
  // Held by a reader, say: the report goes to the full log.
  if (int code = 0; !ReadLogEnd(env, logName, end, &code))
    throw RunLogError(logName, platform::SystemErrorText(code));
}

// Closes a text file on the way out of a failure, so that a repeat finds the
// slots free and the files released; the failure in hand is the one to
// report. A close whose flush failed has dropped its buffer, so the second
// one lets go of the file; _fclose leaves a free slot alone.
void CloseQuietly(int id) {
  if (id <= 0) return;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      filesub::_fclose(id);
      return;
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

RunLogError::RunLogError(const std::string& fileName, const std::string& reason,
                         bool logIntact)
    : PlatformError(NotLoggedText(fileName, reason, logIntact)) {}

void WriteRunLog(Env* env, platform::StringList& reportList, RunStatus& state,
                 std::int64_t bound) {
  if (state.AbortFlag && !state.AbortMarked) {
    reportList.Add(AbortMarker());
    state.AbortMarked = true;
  }
  const std::string folder = filesub::ExeFolder();
  const std::string padName = platform::drive_path::Join(folder, "Muravelt.pad");
  const std::string logName = platform::drive_path::Join(folder, "Muravelt.log");
  const LogLock lock(env, platform::drive_path::Join(folder, "Muravelt.lck"));

  try {
    reportList.SaveToFile(padName);
  } catch (const platform::EFCreateError& error) {
    throw RunLogError(padName, platform::SystemErrorText(error.SystemError()));
  }
  LogEnd before;
  if (int code = 0; !ReadLogEnd(env, logName, &before, &code))
    throw RunLogError(logName, platform::SystemErrorText(code));
  MoveFullLog(env, logName, platform::drive_path::Join(folder, kOlderRunLogName), bound, &before);

  int pad = 0;
  int log = 0;
  const std::string* inHand = &padName;  // the file of the call under way
  try {
    pad = filesub::_fopen(padName, "r");
    inHand = &logName;
    log = filesub::_fopen(logName, "a");
    // The append ends the open line; what was cut there is told.
    if (!platform::LineEndBeforeAppend(before.tail).empty()) filesub::_fputs(log, CutMarker());
    std::string line;
    for (;;) {
      inHand = &padName;
      if (filesub::_feof(pad)) break;
      filesub::_fgets(pad, line);
      inHand = &logName;
      filesub::_fputs(log, line);
    }
    inHand = &logName;
    filesub::_fclose(log);
  } catch (const platform::PlatformError& error) {
    CloseQuietly(log);
    CloseQuietly(pad);
    const bool intact = RestoreLogEnd(env, logName, before);
    throw RunLogError(*inHand, error.what(), intact);
  }
  // The report is in the log: closing what was only read cannot lose it.
  CloseQuietly(pad);
}

}  // namespace engine
