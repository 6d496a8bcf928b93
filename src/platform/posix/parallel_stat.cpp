#include "platform/posix/parallel_stat.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform::posix {

namespace {

// Entries a thread takes at a time: enough that taking them costs little
// beside their stats, few enough that the threads finish together.
constexpr std::size_t kBlock = 16;
// Below this the helpers, woken from their sleep, come too late to take a
// share worth the waking (measured on folders of 50 entries: no gain).
constexpr std::size_t kLeastShared = 128;
constexpr unsigned kMostHelpers = 3;

bool forkedChild = false;

void StatOne(int folderFd, const StatRequest& request, StatResult& result) {
  result.error = ::fstatat(folderFd, request.name, &result.st, request.flags) == 0 ? 0 : errno;
}

class StatPool {
 public:
  explicit StatPool(unsigned helpers) {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);  // inherited by the helpers
    for (unsigned i = 0; i < helpers; ++i) std::thread([this] { Help(); }).detach();
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    helpers_ = helpers;
  }

  void Run(int folderFd, const StatRequest* requests, StatResult* results, std::size_t count) {
    std::lock_guard<std::mutex> one(runMutex_);  // one job at a time
    {
      std::lock_guard<std::mutex> lock(mutex_);
      folderFd_ = folderFd;
      requests_ = requests;
      results_ = results;
      count_ = count;
      next_.store(0, std::memory_order_relaxed);
      busy_ = helpers_;
      ++job_;
    }
    wake_.notify_all();
    Share();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
  }

 private:
  void Help() {
    std::uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return job_ != seen; });
        seen = job_;
      }
      Share();
      bool last;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        last = --busy_ == 0;
      }
      if (last) done_.notify_one();
    }
  }

  // Takes blocks of the job until none is left.
  void Share() {
    for (;;) {
      const std::size_t first = next_.fetch_add(kBlock, std::memory_order_relaxed);
      if (first >= count_) return;
      const std::size_t end = std::min(count_, first + kBlock);
      for (std::size_t i = first; i < end; ++i) StatOne(folderFd_, requests_[i], results_[i]);
    }
  }

  std::mutex runMutex_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  unsigned helpers_ = 0;
  unsigned busy_ = 0;
  std::uint64_t job_ = 0;
  // The job, set under mutex_ before job_ changes.
  int folderFd_ = -1;
  const StatRequest* requests_ = nullptr;
  StatResult* results_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
};

// Never destroyed: its threads wait until the process ends.
StatPool* Pool() {
  static StatPool* pool = [] {
    pthread_atfork(nullptr, nullptr, [] { forkedChild = true; });
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned helpers = cores > 1 ? std::min(cores - 1, kMostHelpers) : 0;
    return helpers > 0 ? new StatPool(helpers) : nullptr;
  }();
  return forkedChild ? nullptr : pool;
}

}  // namespace

void StatAll(int folderFd, const StatRequest* requests, StatResult* results, std::size_t count) {
  StatPool* pool = count >= kLeastShared ? Pool() : nullptr;
  if (pool != nullptr) {
    pool->Run(folderFd, requests, results, count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) StatOne(folderFd, requests[i], results[i]);
}

}  // namespace platform::posix
