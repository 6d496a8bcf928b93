// "muravelt-cli log": the run log, Shift-JIS with CR LF, shown as the
// terminal's text.
#pragma once

#include "cli/command_table.h"

namespace cli {

ExitStatus RunLogCommand(const Args& args, SystemEnv& env);

}  // namespace cli
