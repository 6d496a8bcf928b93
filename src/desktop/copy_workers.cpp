/*
 * Picks how many copy workers run: the MURAVELT_WORKERS override when it parses whole and in
 * range, else the core count.
 */
#include "desktop/copy_workers.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace desktop {

int CopyWorkersForMachine() {
  if (const char* text = std::getenv("MURAVELT_WORKERS")) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n >= 1 && n <= 64) return static_cast<int>(n);
  }
  // hardware_concurrency may report 0; max turns that into one worker.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace desktop
