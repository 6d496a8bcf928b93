// What a run has done so far, as its view counts it: for the status line
// and the summary at its end.
#pragma once

#include <cstdint>

namespace cli {

struct RunTally {
  std::uint64_t filesHandled = 0;  // every file the walk handed on
  std::uint64_t bytesHandled = 0;
  std::uint64_t filesCopied = 0;
  std::uint64_t bytesCopied = 0;
  std::uint64_t filesUnchanged = 0;
  std::uint64_t notBackedUp = 0;  // report lines with a cross mark
};

}  // namespace cli
