// The commands of muravelt-cli, one entry each: its name, its synopsis,
// its own help text and what runs it. The overview (--help), "help NAME",
// "NAME --help" and the dispatch all read this one table, so a command is
// added by adding its entry.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/exit_status.h"
#include "cli/system_env.h"

namespace cli {

using Args = std::vector<std::string>;

struct Command {
  std::string_view name;
  // Its forms, one a line, without the program's name.
  std::string_view synopsis;
  // One line for the overview.
  std::string_view summary;
  // What it does, its options and statuses; shown after the synopsis.
  std::string_view help;
  // Gets the arguments after the name and the Env installed as the default.
  ExitStatus (*run)(const Args& args, SystemEnv& env);
};

std::span<const Command> Commands();

// The command of that name, or null.
const Command* FindCommand(std::string_view name);

}  // namespace cli
