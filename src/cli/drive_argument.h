// A drive given on the command line.
#pragma once

#include <string>

#include "platform/env.h"

namespace cli {

// "e:" or "E:" as the drive dialog gives it: lower case. Throws UsageError
// naming command for another shape or a letter without a drive.
std::string DriveArgument(const std::string& command, const std::string& arg, platform::Env& env);

}  // namespace cli
