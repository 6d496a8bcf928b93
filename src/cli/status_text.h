// The status line's text, fitted to the terminal's width: apart from the
// terminal, so that it needs nothing but the facts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/run_tally.h"
#include "engine/gauge_state.h"

namespace cli {

// Cells of the gauge bar; the gauge model scales its bar to this width.
constexpr int kGaugeCells = 20;

struct StatusFacts {
  int barFilled = 0;  // of kGaugeCells
  engine::GaugeColour barColour = engine::GaugeColour::Blue;
  RunTally tally;
  std::optional<std::uint64_t> expectedFiles;  // the medium's last complete run
  std::optional<std::uint64_t> bytesPerSecond;
  std::optional<double> secondsLeft;
  std::string sourceUtf8;  // the folder in hand
  std::string fileUtf8;
};

// Columns utf8 takes on a terminal. A character that may be wide (CJK,
// and the ambiguous ones a CJK terminal draws wide) counts two, so that
// a line counted here never takes more than it says.
int DisplayColumns(std::string_view utf8);

// The line, gauge colours included, in at most columns - 1 columns (the
// last one would wrap some terminals). What does not fit goes in this
// order: the folder and file names (first cut, then left out), the gauge,
// the rate, the bytes copied, the time left. The counts always stay: only
// a terminal too narrow for them alone cuts them at its edge.
std::string StatusLineText(const StatusFacts& facts, int columns);

}  // namespace cli
