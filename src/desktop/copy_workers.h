// How many files a backup copies at once, as every front end hands it to a
// run (engine::RunContext::workers).
#pragma once

namespace desktop {

// MURAVELT_WORKERS when it is set to a number from 1 to 64, else one per
// core.
int CopyWorkersForMachine();

}  // namespace desktop
