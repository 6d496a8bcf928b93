// "list", "list add FOLDER", "list remove N", "list comment TEXT": the
// folder list editor without a window. Every change loads the medium's
// list, edits it as the editor does and saves it.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/system_env.h"

namespace cli {

ExitStatus RunListCommand(const std::vector<std::string>& args,
                          SystemEnv& env);

}  // namespace cli
