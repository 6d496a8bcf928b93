// Every command that needs the medium, run with none in the backup drive:
// one message, and one status but for eject's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_sandbox.h"
#include "platform/cp932.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace cli_test {
namespace {

using testing_support::WriteHostFile;

// One command line and the exit status it must end with when the medium is absent.
struct NoMediumCase {
  std::vector<std::string> args;
  int status;
};

TEST(NoMedium, EveryCommandThatNeedsItSaysSoInOneMessage) {
  CliSandbox cli;
  WriteHostFile(cli.Host('c', "src/Data/a.txt"), "alpha");
  cli.PrepareMedium("DIR=C:\\src\\Data\r\n");
  // Removing the host folder that stands for e: leaves the backup drive empty; the list was
  // prepared just before, so the medium's absence is all that can fail.
  std::filesystem::remove_all(cli.Host('e'));
  // The same text is expected from every case: the system's not-ready error text, converted from
  // CP932 to UTF-8.
  const std::string message =
      "muravelt-cli: no medium in e: (" +
      platform::cp932::ToUtf8Lossy(platform::SystemErrorText(platform::kErrNotReady)) + ")";
  const std::string restored = cli.Host('c', "restored");
  const NoMediumCase cases[] = {
      {{"backup"}, 5},
      {{"backup", "--dry-run"}, 5},
      {{"verify"}, 5},
      {{"verify", "--content"}, 5},
      {{"list"}, 5},
      {{"list", "add", cli.Host('c', "src/Data")}, 5},
      {{"list", "remove", "1"}, 5},
      {{"list", "comment", "写真"}, 5},
      {{"trust"}, 5},
      {{"untrust"}, 5},
      {{"restore", "e:\\Data", restored}, 5},
      {{"restore", "--dry-run", "e:\\Data", restored}, 5},
      // A script that ejects reads 9 as "not ejected".
      {{"eject"}, 9},
      {{"eject", "e:"}, 9},
  };
  for (const NoMediumCase& c : cases) {
    const ProcessResult result = cli.Run(c.args);
    // The command and its first argument, e.g. "list add", so a failure says which case it came
    // from.
    const std::string named = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(result.exitCode, c.status) << named << "\n" << result.err;
    // Exactly one line on standard error, and nothing on standard output below.
    EXPECT_EQ(Lines(result.err), std::vector<std::string>{message}) << named;
    EXPECT_EQ(result.out, "") << named;
  }
  // Neither restore case, dry run or not, may create the target without a medium.
  EXPECT_FALSE(std::filesystem::exists(restored));
}

}  // namespace
}  // namespace cli_test
