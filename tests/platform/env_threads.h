// What the tests of one Env under several threads share.
#pragma once

#include <string>

#include "platform/env.h"

namespace platform {

constexpr int kThreads = 8;

// The temporary name of a thread's copy, as a run names it.
std::string TempName(int thread, int file);
// What a thread's file holds, of a few sizes.
std::string Content(int thread, int file);
DosDateTime TimeOf(int thread, int file);

// Copies source to dest as a run does: a temporary file in folder, stamped
// and put in place under its name (dest, in folder). Empty, or what failed.
std::string CopyAsARunDoes(Env* env, const std::string& source, const std::string& folder,
                           const std::string& temp, const std::string& dest, DosDateTime time);

}  // namespace platform
