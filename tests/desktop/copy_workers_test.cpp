/*
 * Checks that CopyWorkersForMachine takes its count from MURAVELT_WORKERS when the variable holds
 * a whole number from 1 to 64. Zero, 65, negatives, trailing characters, empty and unset all give
 * one worker per core.
 */
#include "desktop/copy_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace desktop_tests {
namespace {

// On Windows, _putenv_s with an empty value removes the variable, so null unsets it there too.
void SetWorkersVariable(const char* value) {
#if defined(_WIN32)
  _putenv_s("MURAVELT_WORKERS", value == nullptr ? "" : value);
#else
  if (value == nullptr) unsetenv("MURAVELT_WORKERS");
  else setenv("MURAVELT_WORKERS", value, 1);
#endif
}

TEST(CopyWorkers, OnePerCoreUnlessTheVariableSaysHowMany) {
  // Keeps the expected count at least 1 when hardware_concurrency reports 0.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const struct {
    const char* value;
    int workers;
  } cases[] = {{nullptr, cores}, {"1", 1}, {"3", 3}, {"64", 64}, {"0", cores},
               {"65", cores},    {"-2", cores}, {"4x", cores}, {"", cores}};
  for (const auto& c : cases) {
    SetWorkersVariable(c.value);
    EXPECT_EQ(desktop::CopyWorkersForMachine(), c.workers) << (c.value ? c.value : "(unset)");
  }
  // Leaves the variable unset for later tests in the process.
  SetWorkersVariable(nullptr);
}

}  // namespace
}  // namespace desktop_tests
