#include "cli/terminal_view.h"

#include <cstdio>

#include "cli/interrupt.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"

namespace cli {

TerminalView::TerminalView(engine::RunState& state, StatusLine* status)
    : state_(state), status_(status), stdoutIsTerminal_(IsTerminal(stdout)) {}

void TerminalView::PrintNewLines() {
  while (printed_ < report_.Count()) Print(report_.Get(printed_));
  std::fflush(stdout);
}

void TerminalView::KeepReportLine(const std::string& line) {
  report_.Add(line);
  Print(line);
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
  if (InterruptRequested()) state_.AbortFlag = true;
  if (status_ != nullptr) status_->Tick();
}

void TerminalView::Print(const std::string& cp932) {
  if (status_ != nullptr && stdoutIsTerminal_) status_->Erase();
  WriteText(stdout, ToTerminal(cp932) + "\n");
  ++printed_;
}

}  // namespace cli
