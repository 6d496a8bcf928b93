// The data of one copy moved from its source to its temporary file, and
// the source's info read after it.
//
// The system moves what it can (Env::FileCopyData); the rest goes through
// the copier's buffer. A source that yields more than the size it had when
// opened is changed while copied, and the move stops there: a file that
// grows all along, or a system file that shows no size and never ends,
// would else fill the medium. It runs on a worker of the copy pool and never
// calls the view: the run thread answers the window meanwhile, and an
// abort lets the file in hand finish.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/copy_failure.h"
#include "platform/date_time.h"
#include "platform/env.h"

namespace engine {

// Whether the move is to stop and leave the medium's room to another copy:
// lost, shared by the copies of a run, has changed since it was seen.
struct GiveWay {
  const std::atomic<unsigned>* lost = nullptr;
  unsigned seen = 0;
  bool operator()() const { return lost != nullptr && lost->load() != seen; }
};

// What moving a source's data found.
struct MovedData {
  CopyFailure failure;  // Read, Changed, TooLarge or Medium
  bool gaveWay = false;  // Medium, as if full, for GiveWay
  std::int64_t bytes = 0;
  // The source's, once its data is moved.
  platform::DosDateTime time = 0;
  std::int64_t size = 0;
  std::int32_t attr = 0;
};

// Moves in's data to out, each from its current position, through buffer
// (kCopyBufferSize bytes) where the system does not move it; size: what
// in held when it was opened. giveWay is asked before every step.
MovedData MoveData(platform::Env* env, std::int32_t in, std::int32_t out, std::int64_t size,
                   char* buffer, GiveWay giveWay = {});

}  // namespace engine
