// "backup [--quiet | --verbose]", "backup --dry-run": the backup command
// without a window.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "engine/backup_run.h"
#include "engine/run_state.h"
#include "platform/string_list.h"

namespace cli {

ExitStatus RunBackupCommand(const std::vector<std::string>& args);

struct BackupResult {
  ExitStatus status = ExitStatus::Complete;
  engine::RunOutcome outcome = engine::RunOutcome::Complete;
  // Whether the run ended without a platform error and was logged.
  bool ranThrough = false;
  platform::StringList report;
};

struct BackupOptions {
  bool dryRun = false;
  bool quiet = false;    // no progress, no summary
  bool verbose = false;  // the files left as they are too
  bool trust = false;    // an untrusted list runs, and is trusted
};

// A run over FolderList onto BackupDrive with its report on standard
// output and in the log, its progress and summary on standard error, as
// "backup" makes it.
BackupResult RunAndLog(const BackupOptions& options = {});

// The status of a run that ended with outcome, telling a failed write on
// standard error.
ExitStatus ExitStatusOfRun(engine::RunOutcome outcome, const engine::RunState& state);

}  // namespace cli
