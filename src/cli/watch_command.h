// "watch [--eject]": waits for media and backs up each one that arrives
// with a trusted list (trust_commands.h) onto the drive letter it got, as
// "backup" does, one after the other; a list that is not trusted is not
// run. Each automatic run ends with a notice on the desktop (or on
// standard output). Runs until the first stop signal, which also aborts a
// run in hand as it aborts a backup.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace cli {

ExitStatus RunWatchCommand(const std::vector<std::string>& args);

}  // namespace cli
