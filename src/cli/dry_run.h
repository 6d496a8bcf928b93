// "backup --dry-run": what a run over FolderList would copy, found with the
// run's own comparison, with the total bytes against the medium's free
// space. Creates, writes and logs nothing.
#pragma once

#include "cli/exit_status.h"

namespace cli {

ExitStatus RunDryRun();

}  // namespace cli
