// "verify [--content]": whether the medium holds a backup of every file
// its list names, by the run's own walk and skip test, and with --content
// by comparing the bytes. Writes nothing, neither to the medium nor to the
// log.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace cli {

ExitStatus RunVerifyCommand(const std::vector<std::string>& args);

}  // namespace cli
