// "backup [--dry-run]": the backup command without a window.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "engine/backup_run.h"
#include "engine/run_state.h"

namespace cli {

ExitStatus RunBackupCommand(const std::vector<std::string>& args);

// The status of a run that ended with outcome, telling a failed write on
// standard error.
ExitStatus ExitStatusOfRun(engine::RunOutcome outcome, const engine::RunState& state);

}  // namespace cli
