// Command lines that are not understood, and --help.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli_sandbox.h"

namespace cli_test {
namespace {

// A command line that must be refused, and the text its error must contain; PrintTo makes gtest
// show the arguments themselves when a case fails.
struct BadCommandLine {
  std::vector<std::string> args;
  std::string named;
  friend void PrintTo(const BadCommandLine& line, std::ostream* os) {
    for (const std::string& arg : line.args) *os << arg << ' ';
  }
};

class UsageError : public testing::TestWithParam<BadCommandLine> {};

// Each case gets a fresh sandbox with no drive or list set. Each must end with status 2, print
// nothing on standard output, and name the fault and point to --help on standard error.
TEST_P(UsageError, NamesTheBadArgumentAndPointsToHelp) {
  CliSandbox cli;
  const ProcessResult result = cli.Run(GetParam().args);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("muravelt-cli --help"), std::string::npos) << result.err;
}

// These cases fix the rules. A repeated option is named as typed, even a short one. --quiet and
// --verbose exclude each other, and -v is refused with --dry-run. --last wants a whole number
// above 0. restore needs exactly two paths, the first an existing folder. Nothing may follow
// --help or --version.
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
                    BadCommandLine{{"--help", "backup"}, "'backup'"},
                    BadCommandLine{{"--version", "x"}, "'x'"},
                    BadCommandLine{{"help", "bakup"}, "'bakup'"},
                    BadCommandLine{{"help", "backup", "x"}, "'x'"},
                    BadCommandLine{{"backup", "--quiet", "--verbose"}, "exclude each other"},
                    BadCommandLine{{"backup", "-q", "-q"}, "'-q'"},
                    BadCommandLine{{"backup", "--dry-run", "-v"}, "--dry-run"},
                    BadCommandLine{{"log", "--last"}, "--last wants a value"},
                    BadCommandLine{{"log", "--last", "0"}, "'0'"},
                    BadCommandLine{{"log", "--last", "2x"}, "'2x'"},
                    BadCommandLine{{"log", "--medium", "a", "--medium", "b"}, "'--medium'"},
                    BadCommandLine{{"log", "extra"}, "'extra'"}));

// Help and the version on the ways people ask for them: each on standard
// output with status 0, the command's own text for a command.
struct HelpRequest {
  std::vector<std::string> args;
  // A prefix that standard output must begin with.
  std::string shows;
  friend void PrintTo(const HelpRequest& request, std::ostream* os) {
    for (const std::string& arg : request.args) *os << arg << ' ';
  }
};

class HelpAsked : public testing::TestWithParam<HelpRequest> {};

// Help and the version are not usage errors: status 0 and an empty standard error.
TEST_P(HelpAsked, GoesToStandardOutputWithStatusZero) {
  CliSandbox cli;
  const ProcessResult result = cli.Run(GetParam().args);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(result.out.starts_with(GetParam().shows)) << result.out;
}

// "help help" gives the general usage, and "list add --help" gives the list command's own text. -h
// after another backup option still gives backup's help.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, HelpAsked,
    testing::Values(HelpRequest{{"--version"}, "muravelt-cli 1.0.0\n"},
                    HelpRequest{{"-V"}, "muravelt-cli 1.0.0\n"},
                    HelpRequest{{"--help"}, "Usage: muravelt-cli COMMAND"},
                    HelpRequest{{"-h"}, "Usage: muravelt-cli COMMAND"},
                    HelpRequest{{"help"}, "Usage: muravelt-cli COMMAND"},
                    HelpRequest{{"help", "help"}, "Usage: muravelt-cli COMMAND"},
                    HelpRequest{{"help", "backup"}, "Usage: muravelt-cli backup [--quiet"},
                    HelpRequest{{"backup", "--help"}, "Usage: muravelt-cli backup [--quiet"},
                    HelpRequest{{"backup", "--dry-run", "-h"}, "Usage: muravelt-cli backup"},
                    HelpRequest{{"help", "log"}, "Usage: muravelt-cli log [--last N]"},
                    HelpRequest{{"restore", "--help"}, "Usage: muravelt-cli restore FOLDER"},
                    HelpRequest{{"list", "add", "--help"}, "Usage: muravelt-cli list\n"},
                    HelpRequest{{"verify", "--help"}, "Usage: muravelt-cli verify\n"}));

// Each of the eleven commands answers "help COMMAND" with status 0 and a text naming it. The set
// keeps one copy of equal texts, so a size of 11 shows no two commands share one.
TEST(Help, EveryCommandHasItsOwnText) {
  CliSandbox cli;
  std::set<std::string> texts;
  for (const char* command : {"backup", "drive", "drives", "eject", "list", "log", "restore", "trust",
                              "untrust", "verify", "watch"}) {
    const ProcessResult result = cli.Run({"help", command});
    EXPECT_EQ(result.exitCode, 0) << command;
    EXPECT_NE(result.out.find(std::string("muravelt-cli ") + command), std::string::npos)
        << result.out;
    texts.insert(result.out);
  }
  EXPECT_EQ(texts.size(), 11u);
}

// The general help must show each command form, each exit status from 0 to 9 and the
// MURAVELT_WORKERS variable.
TEST(Help, ListsTheCommandsAndEveryExitStatus) {
  CliSandbox cli;
  const ProcessResult result = cli.Run({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  for (const char* text : {"backup --dry-run", "drive LETTER:", "drives", "list add FOLDER",
                           "list remove N", "list comment TEXT", "verify --content",
                           "restore FOLDER-ON-MEDIUM TARGET", "restore --dry-run", "0  complete",
                           "1  fatal error", "2  usage error", "3  aborted",
                           "4  stopped by the medium", "5  nothing to do", "6  complete, but",
                           "7  refused: another run", "8  does not fit", "9  eject refused",
                           "MURAVELT_WORKERS"})
    EXPECT_NE(result.out.find(text), std::string::npos) << text;
  // Each system's help says what holds there.
  for (const char* linuxOnly : {"drives.conf", "/media", "XDG_DATA_HOME", "SIGTERM"}) {
#ifdef _WIN32
    // On Windows none of the Linux-only terms may appear; elsewhere every one of them must.
    EXPECT_EQ(result.out.find(linuxOnly), std::string::npos) << linuxOnly;
#else
    EXPECT_NE(result.out.find(linuxOnly), std::string::npos) << linuxOnly;
#endif
  }
}

}  // namespace
}  // namespace cli_test
