// The workers that make a run's copies while its walk goes on. The run
// thread hands each copy in (Submit) in walk order and takes the outcomes
// back (Take) in that same order; the workers start the copies in that
// order too, each on a FileCopier of its own, so at most `workers` copies
// are in hand at once and at most Capacity() are handed in and not yet
// taken back.
//
// Stop() lets the copies in hand finish and starts no other: every copy
// handed in and not started by then, or later, is dropped. A copy that
// finds the medium failing (CopyFailure::Medium) stops the pool itself, so
// that no copy after it starts; MediumFailed() tells the run thread.
//
// An exception a copy raises (a platform::PlatformError of the Env) stops
// the pool too, and Take raises it again on the run thread, in the copy's
// place, so that it ends the run there as it would without workers.
//
// The workers fit no fewer copies on a medium than one would: a copy that
// ran out of room while other copies were in hand is tried again once no
// other is, the oldest first, before it may stop the pool; no copy starts
// meanwhile, and the other copies in hand give way to it (FileCopier), so
// that none of them takes the room it left. One that waits for its turn
// when the pool stops for a copy before it is dropped (it left nothing
// behind, and one worker would not have started it), else it keeps its
// failure.
//
// Only the run thread calls these; the workers call the Env alone.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/file_copier.h"
#include "platform/env.h"

namespace engine {

// One copy as the walk handed it in.
struct CopyJob {
  std::string source;
  std::string destination;
  platform::FindData entry;
  bool mediumHasCopy = false;
  bool unlisted = false;  // FileCopier::Copy
};

class CopyPool {
 public:
  // workers threads (at least one), over env.
  CopyPool(platform::Env* env, int workers);
  // Stops, and waits for the copies in hand.
  ~CopyPool();
  CopyPool(const CopyPool&) = delete;
  CopyPool& operator=(const CopyPool&) = delete;

  // Whether Submit may be called now: fewer than Capacity() copies are
  // handed in and not taken back, or the pool is stopped.
  bool HasRoom();
  std::size_t Capacity() const { return slots_.size(); }
  // Hands a copy in; its ticket, one above the last one's.
  std::uint64_t Submit(const WalkedFile& file, bool unlisted);

  enum class Stage { Pending, Done, Dropped };
  // The outcome of ticket, the oldest not taken back, once it is done:
  // *job points at the copy as handed in until the next Submit.
  Stage Take(std::uint64_t ticket, CopyOutcome* outcome, const CopyJob** job);

  void Stop();
  bool MediumFailed();
  // No copy in hand.
  bool Idle();
  // Waits at most milliseconds for a copy to end.
  void Wait(int milliseconds);

 private:
  struct Slot {
    CopyJob job;
    CopyOutcome outcome;
    std::exception_ptr raised;
    bool done = false;
    bool waiting = false;  // to be tried again alone
    bool dropped = false;  // done, and never to be taken back
  };

  void Work(platform::Env* env);
  // Runs the copy of ticket, again alone while it ran out of room beside
  // others; the lock is held when it is called and when it returns.
  void Copy(FileCopier& copier, std::uint64_t ticket, bool besideOthers,
            std::unique_lock<std::mutex>& lock);
  // No copy starts from a copy's finding the medium full to its outcome.
  bool MayStart() const;
  // Whether the waiting copy of ticket may be tried again alone now.
  bool TurnOf(std::uint64_t ticket);
  Slot& SlotOf(std::uint64_t ticket) { return slots_[ticket % slots_.size()]; }
  void StopLocked();

  std::mutex mutex_;
  std::condition_variable work_;   // a copy handed in, or the end
  std::condition_variable ended_;  // a copy done
  std::condition_variable turn_;   // a copy done or waiting, or the end
  std::vector<Slot> slots_;        // by ticket, in a ring
  std::uint64_t submitted_ = 0;    // the next ticket
  std::uint64_t started_ = 0;      // the next ticket to start
  std::uint64_t taken_ = 0;        // the next ticket to take back
  std::uint64_t dropFrom_ = UINT64_MAX;  // the first ticket never to start
  int running_ = 0;  // copies in hand, the waiting ones too
  int waiting_ = 0;  // copies in hand waiting to be tried again alone
  bool alone_ = false;  // a copy is tried again alone
  std::uint64_t stoppedAt_ = UINT64_MAX;  // the copy that stopped the pool
  std::atomic<unsigned> roomLost_{0};     // FileCopier
  unsigned roomLostTold_ = 0;  // roomLost_ as of the last outcome out of room
  bool mediumFailed_ = false;
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
