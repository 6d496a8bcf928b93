#include "platform/edit_lock.h"

#include <thread>  // not <chrono>: its texts have no CP932 form

#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace platform {

namespace {
// Another copy holds the lock only while it loads, changes and saves one file.
constexpr auto kHeldPause = std::chrono::milliseconds(50);
constexpr int kHeldAttempts = 100;
constexpr int kDeletingAttempts = 3;
}  // namespace

EditLock::EditLock(const std::string& fileName) : lockName_(fileName + ".lck") {
  Env* env = Env::Default();
  for (int attempt = 1;; ++attempt) {
    handle_ = env->HoldLockFile(lockName_);
    if (handle_ > 0) return;
    const int code = env->LastError();
    // Windows refuses a file the copy before is deleting (access denied)
    // for a moment.
    const bool held =
        code == kErrSharingViolation || (code == kErrAccessDenied && attempt <= kDeletingAttempts);
    if (!held || attempt == kHeldAttempts) throw EFOpenError(lockName_, code);
    std::this_thread::sleep_for(kHeldPause);
  }
}

EditLock::~EditLock() { Env::Default()->ReleaseLockFile(handle_, lockName_); }

}  // namespace platform
