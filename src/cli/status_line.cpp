#include "cli/status_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "engine/gauge.h"

namespace cli {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
// Before this, the pace of a run says too little to estimate from.
constexpr double kFirstEstimateSeconds = 2;

// Carriage return and erase line: the line is redrawn in place.
constexpr const char* kStartLine = "\r\x1b[K";
constexpr const char* kEndLine = "\x1b[0m";

// When the terminal cannot say.
constexpr int kDefaultColumns = 80;

StatusLine* active = nullptr;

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
  StatusFacts facts;
  facts.barFilled = state_.BarWidth;
  facts.barColour = state_.BarColour;
  facts.tally = tally_;
  facts.sourceUtf8 = ToTerminal(source_);
  facts.fileUtf8 = ToTerminal(file_);
  if (expected_) facts.expectedFiles = expected_->files;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  if (elapsed.count() >= 1)
    facts.bytesPerSecond = static_cast<std::uint64_t>(static_cast<double>(tally_.bytesCopied) /
                                                      elapsed.count());
  if (expected_ && elapsed.count() >= kFirstEstimateSeconds && tally_.filesHandled > 0 &&
      tally_.filesHandled < expected_->files) {
    const double done = static_cast<double>(tally_.filesHandled);
    const double left = static_cast<double>(expected_->files) - done;
    facts.secondsLeft = elapsed.count() * left / done;
  }
  // Read at every drawing: the line follows a resized window.
  const int columns = TerminalColumns(stderr);
  line_ = kStartLine + StatusLineText(facts, columns > 0 ? columns : kDefaultColumns) + kEndLine;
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
