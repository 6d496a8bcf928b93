#include "cli/terminal_run.h"

#include <csignal>
#include <cstdio>

#include "cli/interrupt.h"
#include "cli/terminal_output.h"
#include "engine/gauge.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace cli {

TerminalRun::TerminalRun(RunKind kind, platform::Env* env, const std::string& gaugeDrive,
                         bool quiet) {
  if (kind != RunKind::Lists && !quiet && IsTerminal(stderr)) status_.emplace(state_);
  InstallInterruptHandler();
#ifdef SIGPIPE  // Windows has no such signal: the write just fails
  if (kind == RunKind::Copies) std::signal(SIGPIPE, SIG_IGN);
#endif
  engine::StartGauge(env, gaugeDrive, state_, kGaugeCells);
}

bool TerminalRun::Run(const std::function<void()>& run) {
  bool ranThrough = true;
  try {
    run();
  } catch (const platform::PlatformError& error) {
    // As the window does: the report so far stays, for the log too.
    platform::ShowErrorReport(error);
    ranThrough = false;
  }
  // Kept, not destroyed: the view may still print through it.
  if (status_) status_->Erase();
  std::fflush(stdout);
  return ranThrough;
}

}  // namespace cli
