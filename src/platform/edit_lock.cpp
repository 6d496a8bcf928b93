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
}  // namespace

EditLock::EditLock(const std::string& fileName) {
  const std::string lockName = fileName + ".lck";
  Env* env = Env::Default();
  for (int attempt = 1;; ++attempt) {
    handle_ = env->FileCreate(lockName, Share::Exclusive);
    if (handle_ > 0) return;
    const int code = env->LastError();
    if (code != kErrSharingViolation || attempt == kHeldAttempts) throw EFOpenError(lockName, code);
    std::this_thread::sleep_for(kHeldPause);
  }
}

EditLock::~EditLock() { Env::Default()->FileClose(handle_); }

}  // namespace platform
