// What the program does differently on each system outside the Env's
// calls. One implementation a system (posix/, win32/).
#pragma once

#include <functional>

namespace platform {

// Whether every copy is flushed before its rename, not only one that
// replaces an older copy (a power cut could leave neither). Linux flushes
// the whole drive at the run's end (Env::FlushDrive), which covers new
// files; Windows flushes a volume only for an administrator.
bool FlushEveryCopy();

// This process's number, which no other running process has.
unsigned ProcessNumber();

// Calls start, in which the threads made on this thread get no signal
// sent to the process: a stop signal must reach the thread that waits for
// them (it may be waiting in a write to its terminal). The faults a thread
// itself causes still reach it. Windows sends threads no signals.
void StartThreadsWithoutSignals(const std::function<void()>& start);

}  // namespace platform
