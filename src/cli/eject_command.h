// "eject [DRIVE]": the medium of DRIVE (by default the backup drive) made
// safe to pull out: its writes flushed, then let go of by the system.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "platform/env.h"

namespace cli {

ExitStatus RunEjectCommand(const std::vector<std::string>& args, platform::Env& env);

}  // namespace cli
