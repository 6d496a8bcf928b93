// "restore [--dry-run] FOLDER-ON-MEDIUM TARGET": copies a folder of the
// medium, such as e:\Data, into a folder of the user's choice with the
// run's own walk and copy (times, attributes, temporary name then rename).
// TARGET must be empty or not exist yet (its parent must), and must not lie
// inside the folder it is restored from: a restore never writes over the
// user's files. Writes nothing to the log.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/system_env.h"

namespace cli {

ExitStatus RunRestoreCommand(const std::vector<std::string>& args, SystemEnv& env);

}  // namespace cli
