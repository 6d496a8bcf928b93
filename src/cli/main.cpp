// muravelt-cli: the backup program without windows.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "cli/backup_command.h"
#include "cli/drive_commands.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/list_commands.h"
#include "cli/process_setup.h"
#include "cli/system_env.h"
#include "cli/terminal_text.h"
#include "cli/usage_error.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace {

using cli::ExitStatus;

ExitStatus RunCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) throw cli::UsageError("missing command");
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help") {
    if (!rest.empty())
      throw cli::UsageError("--help: unexpected argument '" + rest[0] + "'");
    cli::PrintHelp();
    return ExitStatus::Complete;
  }
  if (command != "backup" && command != "drive" && command != "drives" &&
      command != "list")
    throw cli::UsageError("unknown command '" + command + "'");

  const std::unique_ptr<cli::SystemEnv> env = cli::NewSystemEnv();
  platform::Env::SetDefault(env.get());
  if (command == "backup") return cli::RunBackupCommand(rest);
  if (command == "drive") return cli::RunDriveCommand(rest, *env);
  if (command == "drives") return cli::RunDrivesCommand(rest, *env);
  return cli::RunListCommand(rest, *env);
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
