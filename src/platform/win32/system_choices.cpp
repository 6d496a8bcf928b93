/*
 * Windows answers: flush every copy, the CRT's process id, threads started directly without signal
 * handling.
 */
#include "platform/system_choices.h"

#include <process.h>

namespace platform {

bool FlushEveryCopy() { return true; }

unsigned ProcessNumber() { return static_cast<unsigned>(_getpid()); }

void StartThreadsWithoutSignals(const std::function<void()>& start) { start(); }

}  // namespace platform
