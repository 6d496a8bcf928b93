#include "engine/copy_pool.h"

#include <algorithm>
#include <utility>

#include "platform/error_codes.h"
#include "platform/system_choices.h"

namespace engine {

namespace {

// Enough copies handed in that no worker waits for the walk between two,
// few enough that an abort, which lets them all finish, stays quick.
constexpr std::size_t kSlotsPerWorker = 2;

}  // namespace

CopyPool::CopyPool(platform::Env* env, int workers)
    : slots_(kSlotsPerWorker * static_cast<std::size_t>(std::max(workers, 1))) {
  // A stop signal goes to the run's thread, never to a worker.
  platform::StartThreadsWithoutSignals([&] {
    for (int i = 0; i < std::max(workers, 1); ++i)
      threads_.emplace_back([this, env] { Work(env); });
  });
}

CopyPool::~CopyPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    StopLocked();
    quit_ = true;
  }
  work_.notify_all();
  turn_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool CopyPool::HasRoom() {
  std::lock_guard<std::mutex> lock(mutex_);
  return dropFrom_ != UINT64_MAX || submitted_ - taken_ < slots_.size();
}

std::uint64_t CopyPool::Submit(const WalkedFile& file, bool unlisted) {
  std::unique_lock<std::mutex> lock(mutex_);
  const std::uint64_t ticket = submitted_++;
  if (ticket >= dropFrom_) return ticket;  // never starts: needs no slot
  Slot& slot = SlotOf(ticket);
  // Assigned, not built anew, so that a slot's strings keep their room.
  slot.job.source.assign(file.source);
  slot.job.destination.assign(file.destination);
  slot.job.entry = file.entry;
  slot.job.mediumHasCopy = file.mediumHasCopy;
  slot.job.unlisted = unlisted;
  slot.done = false;
  slot.dropped = false;
  lock.unlock();
  work_.notify_one();
  return ticket;
}

CopyPool::Stage CopyPool::Take(std::uint64_t ticket, CopyOutcome* outcome, const CopyJob** job) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (ticket >= dropFrom_) return Stage::Dropped;  // no worker starts it
  Slot& slot = SlotOf(ticket);
  if (!slot.done) return Stage::Pending;
  taken_ = ticket + 1;
  if (slot.dropped) return Stage::Dropped;
  if (slot.raised) std::rethrow_exception(std::exchange(slot.raised, nullptr));
  *outcome = slot.outcome;
  *job = &slot.job;
  return Stage::Done;
}

void CopyPool::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  StopLocked();
}

void CopyPool::StopLocked() { dropFrom_ = std::min(dropFrom_, started_); }

bool CopyPool::Idle() {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_ == 0;
}

bool CopyPool::MediumFailed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return mediumFailed_;
}

void CopyPool::Wait(int milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait_for(lock, std::chrono::milliseconds(milliseconds));
}

void CopyPool::Work(platform::Env* env) {
  FileCopier copier(env, &roomLost_);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return quit_ || MayStart(); });
    if (started_ >= submitted_ || started_ >= dropFrom_) return;  // quit, nothing to start
    const std::uint64_t ticket = started_++;
    const bool besideOthers = running_ > 0;
    ++running_;
    Copy(copier, ticket, besideOthers, lock);
    --running_;
    if (waiting_ > 0) turn_.notify_all();
    // The run thread takes outcomes in order: only the oldest lets it on,
    // or the last copy in hand when it waits for them all.
    if (ticket == taken_ || running_ == 0) ended_.notify_all();
  }
}

void CopyPool::Copy(FileCopier& copier, std::uint64_t ticket, bool besideOthers,
                    std::unique_lock<std::mutex>& lock) {
  Slot& slot = SlotOf(ticket);
  bool retried = false;
  for (;;) {
    const std::uint64_t startsBefore = started_;
    // Read under the lock that MayStart reads it under.
    const unsigned roomLostSeen = roomLost_.load();
    lock.unlock();
    const WalkedFile file{slot.job.source, slot.job.destination, slot.job.entry,
                          slot.job.mediumHasCopy};
    CopyOutcome outcome;
    std::exception_ptr raised;
    try {
      outcome = copier.Copy(file, slot.job.unlisted, roomLostSeen);
    } catch (...) {
      raised = std::current_exception();
    }
    lock.lock();
    besideOthers = besideOthers || started_ != startsBefore;
    const bool outOfRoom = !raised && outcome.failure.kind == CopyFailure::Medium &&
                           platform::IsDiskFull(outcome.failure.error);
    // From here starts wait for the retries, or the pool stops.
    if (outOfRoom) roomLostTold_ = roomLost_.load();
    if (outOfRoom && besideOthers && stoppedAt_ == UINT64_MAX && !quit_) {
      // The others' copies may have taken the room it needed.
      slot.waiting = true;
      ++waiting_;
      turn_.notify_all();
      turn_.wait(lock, [&] { return TurnOf(ticket); });
      slot.waiting = false;
      --waiting_;
      if (stoppedAt_ == UINT64_MAX && !quit_) {
        alone_ = retried = true;
        besideOthers = false;
        continue;
      }
      if (stoppedAt_ < ticket || quit_) {
        slot.dropped = true;
        slot.done = true;
        return;
      }
    }
    if (retried) {
      alone_ = false;
      if (waiting_ == 0) work_.notify_all();  // starts go on
    }
    slot.outcome = outcome;
    slot.raised = raised;
    slot.done = true;
    if (raised || outcome.failure.kind == CopyFailure::Medium) {
      if (stoppedAt_ == UINT64_MAX) stoppedAt_ = ticket;
      if (!raised) mediumFailed_ = true;
      StopLocked();
    }
    return;
  }
}

bool CopyPool::MayStart() const {
  return started_ < submitted_ && started_ < dropFrom_ && waiting_ == 0 && !alone_ &&
         roomLost_.load() == roomLostTold_;
}

bool CopyPool::TurnOf(std::uint64_t ticket) {
  if (stoppedAt_ != UINT64_MAX || quit_) return true;
  if (alone_ || running_ > waiting_) return false;
  for (std::uint64_t t = taken_; t < ticket; ++t)
    if (SlotOf(t).waiting) return false;  // an older one goes first
  return true;
}

}  // namespace engine
