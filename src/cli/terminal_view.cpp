/*
 * TerminalView receives the run's report lines and progress calls. Each line is kept in the
 * report, printed unless quiet filters it out, and counted by kind. FileHandled builds the tally
 * that the status line shows. A handled file counts as copied only if a Copied report line arrived
 * since the last file counted. A file whose Copied line comes after its FileHandled call is
 * therefore not counted as copied.
 */
#include "cli/terminal_view.h"

#include <cstdio>

#include "cli/interrupt.h"
#include "cli/report_line_kind.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "engine/run_log.h"

namespace cli {

namespace {

bool TellsOfAFault(const std::string& cp932) {
  // These are the lines a quiet run still prints: entries not backed up, notes and the abort
  // marker.
  const ReportLineKind kind = KindOfReportLine(cp932);
  return kind == ReportLineKind::NotBackedUp || kind == ReportLineKind::Note ||
         cp932 == engine::AbortMarker();
}

}  // namespace

TerminalView::TerminalView(engine::RunState& state, StatusLine* status, ViewOptions options)
    : state_(state),
      status_(status),
      options_(options),
      stdoutIsTerminal_(IsTerminal(stdout)) {}

void TerminalView::PrintNewLines() {
  while (printed_ < report_.Count()) Print(report_.Get(printed_));
  std::fflush(stdout);
}

void TerminalView::KeepReportLine(const std::string& line) {
  report_.Add(line);
  Print(line);
  switch (KindOfReportLine(line)) {
    case ReportLineKind::Copied:
      ++copiedLines_;
      break;
    case ReportLineKind::NotBackedUp:
      ++tally_.notBackedUp;
      if (options_.crossLinesToStderr) PrintOnStandardError(line);
      if (status_ != nullptr) status_->SetTally(tally_);
      break;
    case ReportLineKind::Note:
    case ReportLineKind::Other:
      break;
  }
}

void TerminalView::ShowSourceFolder(const std::string& path) {
  if (status_ != nullptr) status_->SetSourceFolder(path);
}

void TerminalView::ShowFileName(const std::string& name) {
  if (status_ != nullptr) status_->SetFileName(name);
}

void TerminalView::RefreshGauge() {
  if (status_ != nullptr) status_->MarkDirty();
}

void TerminalView::PumpEvents() {
  // The interrupt handler only records the request, and this call turns it into the run's abort
  // flag.
  if (InterruptRequested()) state_.AbortFlag = true;
  if (status_ != nullptr) status_->Tick();
}

void TerminalView::FileHandled(const std::string& name, std::int64_t size, bool unchanged) {
  const auto bytes = static_cast<std::uint64_t>(size);
  ++tally_.filesHandled;
  tally_.bytesHandled += bytes;
  if (unchanged) {
    ++tally_.filesUnchanged;
    if (options_.verbose) {
      // The indent follows the depth: 3 spaces at depth 1 and two more per level, so depth 3 gives
      // 7.
      const auto indent = static_cast<std::size_t>(3 + 2 * (state_.Depth - 1));
      WriteLine(std::string(indent, ' ') + name + " (unchanged)");
    }
  } else if (copiedLines_ > copiedLinesCounted_) {
    copiedLinesCounted_ = copiedLines_;
    ++tally_.filesCopied;
    tally_.bytesCopied += bytes;
  }
  if (status_ != nullptr) status_->SetTally(tally_);
}

void TerminalView::Print(const std::string& cp932) {
  if (!options_.quiet || TellsOfAFault(cp932)) WriteLine(cp932);
  ++printed_;
}

void TerminalView::WriteLine(const std::string& cp932) {
  // Erasing is needed only when standard output shares the terminal with the status line.
  if (status_ != nullptr && stdoutIsTerminal_) status_->Erase();
  WriteText(stdout, ToTerminal(cp932) + "\n");
}

void TerminalView::PrintOnStandardError(const std::string& cp932) {
  std::fflush(stdout);
  if (status_ != nullptr) status_->Erase();
  // The report's leading spaces are stripped for standard error. A line of spaces only is written
  // whole.
  const std::size_t start = cp932.find_first_not_of(' ');
  WriteText(stderr, ToTerminal(cp932.substr(start == std::string::npos ? 0 : start)) + "\n");
  std::fflush(stderr);
}

}  // namespace cli
