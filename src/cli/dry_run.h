// "backup --dry-run": what a run over FolderList would copy, found by the
// run's own walk and comparison, with the total bytes against the medium's
// free space. Creates, writes and logs nothing. The first Ctrl-C stops the
// walk as it stops a run: the total is of the files listed so far.
#pragma once

#include <string>

#include "cli/exit_status.h"

namespace cli {

ExitStatus RunDryRun();

// "restore --dry-run": what a restore of source into target would copy,
// with the total against the free space of target's drive.
ExitStatus RunRestoreDryRun(const std::string& source, const std::string& target);

}  // namespace cli
