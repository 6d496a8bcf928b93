// "drive [LETTER:]" and "drives".
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "platform/env.h"

namespace cli {

// Prints the stored backup drive with no argument, or stores a checked drive letter with one; more
// arguments throw UsageError.
ExitStatus RunDriveCommand(const std::vector<std::string>& args,
                           platform::Env& env);
// Lists every drive of env; any argument throws UsageError.
ExitStatus RunDrivesCommand(const std::vector<std::string>& args,
                            platform::Env& env);

}  // namespace cli
