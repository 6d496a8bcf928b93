// muravelt-cli: the backup program without windows.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/process_setup.h"
#include "cli/system_env.h"
#include "cli/terminal_text.h"
#include "cli/usage_error.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace {

using cli::Args;
using cli::ExitStatus;

bool IsHelpOption(const std::string& arg) { return arg == "--help" || arg == "-h"; }

void RequireNoMore(const Args& args, std::size_t used) {
  if (args.size() > used)
    throw cli::UsageError(args[0] + ": unexpected argument '" + args[used] + "'");
}

const cli::Command& CommandNamed(const std::string& name) {
  const cli::Command* command = cli::FindCommand(name);
  if (command == nullptr) throw cli::UsageError("unknown command '" + name + "'");
  return *command;
}

ExitStatus RunCommandLine(const Args& args) {
  if (args.empty()) throw cli::UsageError("missing command");
  const std::string& name = args[0];
  // Help needs no drives, so a broken drive table cannot hide it.
  if (IsHelpOption(name)) {
    RequireNoMore(args, 1);
    cli::PrintHelp();
    return ExitStatus::Complete;
  }
  if (name == "--version" || name == "-V") {
    RequireNoMore(args, 1);
    cli::PrintVersion();
    return ExitStatus::Complete;
  }
  if (name == "help") {
    RequireNoMore(args, 2);
    if (args.size() == 1 || args[1] == "help") {
      cli::PrintHelp();
    } else {
      cli::PrintCommandHelp(CommandNamed(args[1]));
    }
    return ExitStatus::Complete;
  }
  const cli::Command& command = CommandNamed(name);
  const Args rest(args.begin() + 1, args.end());
  if (std::any_of(rest.begin(), rest.end(), IsHelpOption)) {
    cli::PrintCommandHelp(command);
    return ExitStatus::Complete;
  }

  const std::unique_ptr<cli::SystemEnv> env = cli::NewSystemEnv();
  platform::Env::SetDefault(env.get());
  return command.run(rest, *env);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = cli::SetUpProcess(argc, argv);
  cli::InstallTerminalMessageHooks();
  try {
    return static_cast<int>(RunCommandLine(args));
  } catch (const cli::UsageError& error) {
    cli::PrintError(std::string(error.what()) +
                    "\nTry 'muravelt-cli --help' for the commands.");
    return static_cast<int>(ExitStatus::Usage);
  } catch (const platform::PlatformError& error) {
    platform::ShowErrorReport(error);
    return static_cast<int>(ExitStatus::Fatal);
  }
}
