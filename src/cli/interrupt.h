// Ctrl-C during a run. The first one asks the run to stop, as the abort
// button does, so that the report and the log are still written; the
// handler then gives way to the default, so that a second Ctrl-C ends the
// program at once.
#pragma once

namespace cli {

void InstallInterruptHandler();
bool InterruptRequested();

}  // namespace cli
