// Command lines that are not understood, and --help.
#include <gtest/gtest.h>

#include "cli_sandbox.h"

namespace cli_test {
namespace {

struct BadCommandLine {
  std::vector<std::string> args;
  std::string named;
  friend void PrintTo(const BadCommandLine& line, std::ostream* os) {
    for (const std::string& arg : line.args) *os << arg << ' ';
  }
};

class UsageError : public testing::TestWithParam<BadCommandLine> {};

TEST_P(UsageError, NamesTheBadArgumentAndPointsToHelp) {
  CliSandbox cli;
  const ProcessResult result = cli.Run(GetParam().args);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("muravelt-cli --help"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageError,
    testing::Values(BadCommandLine{{}, "missing command"},
                    BadCommandLine{{"bakup"}, "'bakup'"},
                    BadCommandLine{{"backup", "--dryrun"}, "'--dryrun'"},
                    BadCommandLine{{"backup", "--dry-run", "--dry-run"}, "'--dry-run'"},
                    BadCommandLine{{"drive", "e:", "f:"}, "'f:'"},
                    BadCommandLine{{"drives", "e:"}, "'e:'"},
                    BadCommandLine{{"verify", "--contents"}, "'--contents'"},
                    BadCommandLine{{"restore", "e:\\Data"}, "restore FOLDER-ON-MEDIUM TARGET"},
                    BadCommandLine{{"restore", "e:\\Data", "c:\\x", "c:\\y"}, "'c:\\y'"},
                    BadCommandLine{{"restore", "e:\\Gone", "c:\\x"}, "'e:\\Gone' is not a folder"},
                    BadCommandLine{{"--help", "backup"}, "'backup'"}));

TEST(Help, ListsTheCommandsAndEveryExitStatus) {
  CliSandbox cli;
  const ProcessResult result = cli.Run({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  for (const char* text : {"backup --dry-run", "drive LETTER:", "drives", "list add FOLDER",
                           "list remove N", "list comment TEXT", "verify --content",
                           "restore FOLDER-ON-MEDIUM TARGET", "restore --dry-run", "0  complete",
                           "1  fatal error", "2  usage error", "3  aborted",
                           "4  stopped by the medium", "5  nothing to do", "6  complete, but",
                           "7  refused: another run"})
    EXPECT_NE(result.out.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace cli_test
