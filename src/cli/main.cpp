// muravelt-cli: the backup program without windows.
#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/backup_command.h"
#include "cli/drive_commands.h"
#include "cli/eject_command.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/list_commands.h"
#include "cli/process_setup.h"
#include "cli/restore_command.h"
#include "cli/system_env.h"
#include "cli/terminal_text.h"
#include "cli/trust_commands.h"
#include "cli/usage_error.h"
#include "cli/verify_command.h"
#include "cli/watch_command.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace {

using cli::ExitStatus;
using Args = std::vector<std::string>;

// The commands that work on the drives; each gets the arguments after its
// name and the Env installed as the default.
struct Command {
  // The word typed after the program name; matched exactly, so neither a prefix nor a different
  // case selects a command.
  std::string_view name;
  // Every entry shares this signature, so commands that need no SystemEnv are wrapped in
  // captureless lambdas, which convert to this pointer and keep the table constexpr.
  ExitStatus (*run)(const Args& args, cli::SystemEnv& env);
};

constexpr Command kCommands[] = {
    {"backup",
     [](const Args& args, cli::SystemEnv&) { return cli::RunBackupCommand(args); }},
    {"drive",
     [](const Args& args, cli::SystemEnv& env) { return cli::RunDriveCommand(args, env); }},
    {"drives",
     [](const Args& args, cli::SystemEnv& env) { return cli::RunDrivesCommand(args, env); }},
    {"eject",
     [](const Args& args, cli::SystemEnv& env) { return cli::RunEjectCommand(args, env); }},
    {"list", cli::RunListCommand},
    {"restore", cli::RunRestoreCommand},
    {"trust", [](const Args& args, cli::SystemEnv&) { return cli::RunTrustCommand(args); }},
    {"untrust", [](const Args& args, cli::SystemEnv&) { return cli::RunUntrustCommand(args); }},
    {"verify",
     [](const Args& args, cli::SystemEnv&) { return cli::RunVerifyCommand(args); }},
    {"watch", [](const Args& args, cli::SystemEnv&) { return cli::RunWatchCommand(args); }},
};

ExitStatus RunCommandLine(const Args& args) {
  // args[0] is the command name; with none there is nothing to dispatch, and main turns the throw
  // into the usage message.
  if (args.empty()) throw cli::UsageError("missing command");
  const std::string& name = args[0];
  const Args rest(args.begin() + 1, args.end());
  // Help needs no drives, so a broken drive table cannot hide it.
  if (name == "--help") {
    // --help takes no arguments, so "--help list" is a usage error, not help on list.
    if (!rest.empty())
      throw cli::UsageError("--help: unexpected argument '" + rest[0] + "'");
    cli::PrintHelp();
    return ExitStatus::Complete;
  }
  // A linear search in table order; if a name were listed twice, only its first entry could ever
  // run.
  const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [&](const Command& c) { return c.name == name; });
  if (command == std::end(kCommands))
    throw cli::UsageError("unknown command '" + name + "'");

  // The environment is built only once a command is known, so help and unknown names never touch
  // the system. It is installed as the default before the run so that code reading Env::Default
  // sees the object the command is handed.
  const std::unique_ptr<cli::SystemEnv> env = cli::NewSystemEnv();
  platform::Env::SetDefault(env.get());
  return command->run(rest, *env);
}

}  // namespace

// The exit code is the command's ExitStatus. A UsageError prints its message with a pointer to
// --help and gives Usage, while a PlatformError shows its report and gives Fatal.
int main(int argc, char** argv) {
  // Stream setup and the UTF-8 arguments come first, before any text is written.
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
