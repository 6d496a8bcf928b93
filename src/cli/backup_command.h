// "backup [--dry-run]": the backup command without a window.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace cli {

ExitStatus RunBackupCommand(const std::vector<std::string>& args);

}  // namespace cli
