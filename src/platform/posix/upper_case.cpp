/*
 * Builds the upper-case table: every code first maps to itself, then each run from the included
 * table remaps first, first + step, and so on up to last, by adding difference.
 */
#include "platform/upper_case.h"

namespace platform {

namespace {

struct Run {
  char16_t first, last;
  int step, difference;
};

constexpr Run kRuns[] = {
#include "platform/posix/upper_case_table.inc"
};

}  // namespace

void FillUpperCase(UpperCaseTable& table) {
  for (std::size_t c = 0; c < table.size(); ++c) table[c] = static_cast<char16_t>(c);
  for (const Run& run : kRuns) {
    for (int c = run.first; c <= run.last; c += run.step)
      table[static_cast<std::size_t>(c)] = static_cast<char16_t>(c + run.difference);
  }
}

}  // namespace platform
