// The stats of a folder's listing, made on a few threads at once. A
// listing costs a stat per entry, and a stat costs mostly its way into the
// kernel and back, which the machine's other cores can share.
//
// The threads are started at the first listing large enough to share and
// live as long as the process. They block every signal, so a stop signal
// still reaches the thread that runs the backup. In a child made by fork()
// every stat is made by the calling thread.
#pragma once

#include <sys/stat.h>

#include <cstddef>

namespace platform::posix {

struct StatRequest {
  const char* name;  // beneath the folder
  int flags;         // fstatat(): 0 or AT_SYMLINK_NOFOLLOW
};

struct StatResult {
  struct stat st;
  int error;  // errno of a failed stat, else 0
};

// results[i] := fstatat(folderFd, requests[i].name, ..., requests[i].flags)
// for every i < count; returns once all are made.
void StatAll(int folderFd, const StatRequest* requests, StatResult* results, std::size_t count);

}  // namespace platform::posix
