/*
 * Linux answers to the per-system choices. StartThreadsWithoutSignals blocks every signal on the
 * calling thread while start runs, except the seven a thread raises through its own faults or
 * abort, because each new thread copies its creator's mask.
 */
#include "platform/system_choices.h"

#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

// While it lives, threads made on this thread inherit the mask.
class SignalsKeptFromNewThreads {
 public:
  SignalsKeptFromNewThreads() {
    sigset_t kept;
    sigfillset(&kept);
    for (const int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
      sigdelset(&kept, own);
    pthread_sigmask(SIG_BLOCK, &kept, &before_);
  }
  // Restores only this thread's mask; threads made meanwhile keep the blocked set.
  ~SignalsKeptFromNewThreads() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

}  // namespace

bool FlushEveryCopy() { return false; }

unsigned ProcessNumber() { return static_cast<unsigned>(::getpid()); }

void StartThreadsWithoutSignals(const std::function<void()>& start) {
  const SignalsKeptFromNewThreads kept;
  start();
}

}  // namespace platform
