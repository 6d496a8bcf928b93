// The texts of "muravelt-cli --help", "help COMMAND" and "--version".
#pragma once

#include "cli/command_table.h"

namespace cli {

// The overview: every command of the table, the files and the exit statuses.
void PrintHelp();
void PrintCommandHelp(const Command& command);
void PrintVersion();

}  // namespace cli
