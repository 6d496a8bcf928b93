// Ctrl-C, SIGTERM and SIGHUP during a run. The first of them asks the run
// to stop, as the abort button does, so that the entry in hand is finished
// or left safely and the report and the log are still written; the handler
// then gives way to the defaults, so that a second one ends the program at
// once.
#pragma once

namespace cli {

void InstallInterruptHandler();
bool InterruptRequested();

}  // namespace cli
