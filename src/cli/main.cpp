// muravelt-cli: the backup program without windows.
#include <algorithm>
#include <csignal>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/backup_command.h"
#include "cli/drive_commands.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/list_commands.h"
#include "cli/terminal_text.h"
#include "cli/usage_error.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/posix_env.h"

namespace {

using cli::ExitStatus;
using Args = std::vector<std::string>;

// The commands that work on the drives; each gets the arguments after its
// name and the Env installed as the default.
struct Command {
  std::string_view name;
  ExitStatus (*run)(const Args& args, platform::PosixEnv& env);
};

constexpr Command kCommands[] = {
    {"backup",
     [](const Args& args, platform::PosixEnv&) { return cli::RunBackupCommand(args); }},
    {"drive",
     [](const Args& args, platform::PosixEnv& env) { return cli::RunDriveCommand(args, env); }},
    {"drives",
     [](const Args& args, platform::PosixEnv& env) { return cli::RunDrivesCommand(args, env); }},
    {"list", cli::RunListCommand},
};

ExitStatus RunCommandLine(const Args& args) {
  if (args.empty()) throw cli::UsageError("missing command");
  const std::string& name = args[0];
  const Args rest(args.begin() + 1, args.end());
  // Help needs no drives, so a broken drive table cannot hide it.
  if (name == "--help") {
    if (!rest.empty())
      throw cli::UsageError("--help: unexpected argument '" + rest[0] + "'");
    cli::PrintHelp();
    return ExitStatus::Complete;
  }
  const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [&](const Command& c) { return c.name == name; });
  if (command == std::end(kCommands))
    throw cli::UsageError("unknown command '" + name + "'");

  const std::unique_ptr<platform::PosixEnv> env =
      platform::NewPosixEnv(platform::DefaultPosixEnvOptions());
  platform::Env::SetDefault(env.get());
  return command->run(rest, *env);
}

}  // namespace

int main(int argc, char** argv) {
  // A file over the process's size limit fails its write (EFBIG), which the
  // run reports, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  cli::InstallTerminalMessageHooks();
  const std::vector<std::string> args(argv + 1, argv + argc);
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
