#include "cli/status_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/byte_text.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "engine/gauge.h"

namespace cli {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
// Before this, the pace of a run says too little to estimate from.
constexpr double kFirstEstimateSeconds = 2;

std::string TimeLeftText(double seconds) {
  if (seconds < 60) return "about " + std::to_string(static_cast<int>(seconds) + 1) + " s left";
  return "about " + std::to_string(static_cast<int>(seconds / 60) + 1) + " min left";
}

// Carriage return and erase line; auto-wrap off, so that a line wider than
// the terminal is cut at its edge instead of scrolling the screen.
constexpr const char* kStartLine = "\r\x1b[K\x1b[?7l";
constexpr const char* kEndLine = "\x1b[0m\x1b[?7h";

StatusLine* active = nullptr;

const char* BackgroundOf(engine::GaugeColour colour) {
  switch (colour) {
    case engine::GaugeColour::Blue: return "\x1b[44m";
    case engine::GaugeColour::Yellow: return "\x1b[43m";
    case engine::GaugeColour::Red: return "\x1b[41m";
  }
  return "";
}

}  // namespace

StatusLine::StatusLine(engine::RunState& state)
    : state_(state), start_(std::chrono::steady_clock::now()) {
  active = this;
}

StatusLine::~StatusLine() {
  Erase();
  active = nullptr;
}

void StatusLine::SetSourceFolder(const std::string& cp932) {
  source_ = cp932;
  dirty_ = true;
}

void StatusLine::SetFileName(const std::string& cp932) {
  file_ = cp932;
  dirty_ = true;
}

void StatusLine::Tick() {
  if (dirty_) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDraw_ >= kRedrawInterval) {
      lastDraw_ = now;
      Compose();
      Show();
      return;
    }
  }
  // Report lines on the same terminal scrolled it away: put it back as it was.
  if (!visible_ && !line_.empty()) Show();
}

void StatusLine::Erase() {
  if (!visible_) return;
  WriteText(stderr, "\r\x1b[K");
  std::fflush(stderr);
  visible_ = false;
}

void StatusLine::Compose() {
  engine::UpdateGauge(state_, kGaugeCells);
  const int filled = std::clamp(state_.BarWidth, 0, kGaugeCells);
  std::string& line = line_;
  line = kStartLine;
  line += '[';
  line += BackgroundOf(state_.BarColour);
  line.append(static_cast<std::size_t>(filled), ' ');
  line += "\x1b[0m";
  line.append(static_cast<std::size_t>(kGaugeCells - filled), ' ');
  line += "] " + GroupedNumber(tally_.filesHandled);
  if (expected_ && tally_.filesHandled <= expected_->files)
    line += " of " + GroupedNumber(expected_->files);
  line += " files, " + GroupedNumber(tally_.filesCopied) + " copied (" +
          ByteCountText(tally_.bytesCopied) + ")";
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  if (elapsed.count() >= 1) {
    const auto rate = static_cast<std::uint64_t>(static_cast<double>(tally_.bytesCopied) /
                                                 elapsed.count());
    line += ", " + ByteCountText(rate) + "/s";
  }
  if (expected_ && elapsed.count() >= kFirstEstimateSeconds && tally_.filesHandled > 0 &&
      tally_.filesHandled < expected_->files) {
    const double done = static_cast<double>(tally_.filesHandled);
    const double left = static_cast<double>(expected_->files) - done;
    line += ", " + TimeLeftText(elapsed.count() * left / done);
  }
  if (tally_.notBackedUp > 0) line += ", " + GroupedNumber(tally_.notBackedUp) + " ×";
  line += "  " + ToTerminal(source_) + "  " + ToTerminal(file_);
  line += kEndLine;
  dirty_ = false;
}

void StatusLine::Show() {
  WriteText(stderr, line_);
  std::fflush(stderr);
  visible_ = true;
}

void EraseActiveStatusLine() {
  if (active != nullptr) active->Erase();
}

}  // namespace cli
