// "drive [LETTER:]" and "drives".
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "platform/env.h"

namespace cli {

ExitStatus RunDriveCommand(const std::vector<std::string>& args,
                           platform::Env& env);
ExitStatus RunDrivesCommand(const std::vector<std::string>& args,
                            platform::Env& env);

// A drive as the drive list shows it (CP932): "e:", "c: [label]" for fixed,
// CD-ROM and RAM drives, "z: " + the network name for network drives.
std::string DriveListText(const platform::DriveInfo& drive);

}  // namespace cli
