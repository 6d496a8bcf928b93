// "log": the run log, Shift-JIS with CR LF on disk, printed as UTF-8 lines,
// whole or by medium and count.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_sandbox.h"

namespace cli_test {
namespace {

using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

class Log : public testing::Test {
 protected:
  // Three runs: on the medium 写真, then 手紙, then 写真 again.
  void SetUp() override {
    WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha");
    for (const char* comment : {"写真", "手紙", "写真"}) {
      cli_.PrepareMedium(std::string("CMT=") + comment + "\r\nDIR=C:\\src\\Data\r\n");
      const ProcessResult run = cli_.Run({"backup"});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      runs_.push_back(run.out);
    }
  }

  CliSandbox cli_;
  std::vector<std::string> runs_;  // each run's report as printed
};

TEST_F(Log, PrintsTheLogAsTheTerminalsText) {
  ASSERT_NE(ReadHostFile(cli_.ExeFile("Muravelt.log")).find("\r\n"), std::string::npos);
  const ProcessResult result = cli_.Run({"log"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, runs_[0] + runs_[1] + runs_[2]);
  EXPECT_NE(result.out.find("コメント： 手紙\n"), std::string::npos) << result.out;
}

struct Selection {
  std::vector<std::string> args;
  std::vector<int> runs;
  friend void PrintTo(const Selection& s, std::ostream* os) {
    for (const std::string& arg : s.args) *os << arg << ' ';
  }
};

class LogSelection : public Log, public testing::WithParamInterface<Selection> {};

TEST_P(LogSelection, PrintsTheReportsChosen) {
  std::vector<std::string> args{"log"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const ProcessResult result = cli_.Run(args);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::string expected;
  for (const int run : GetParam().runs) expected += runs_[static_cast<std::size_t>(run)];
  EXPECT_EQ(result.out, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, LogSelection,
    testing::Values(Selection{{"--last", "1"}, {2}}, Selection{{"--last", "2"}, {1, 2}},
                    Selection{{"--last", "9"}, {0, 1, 2}},
                    Selection{{"--medium", "写真"}, {0, 2}},
                    Selection{{"--medium", "手紙"}, {1}},
                    Selection{{"--medium", "写真", "--last", "1"}, {2}}));

// A comment is matched whole: 写 is none of them.
TEST_F(Log, AMediumWithNoReportIsSaidSoWithTheCommentsThereAre) {
  const ProcessResult result = cli_.Run({"log", "--medium", "写"});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Lines(result.err),
            std::vector<std::string>{"muravelt-cli: no report in C:\\prog\\Muravelt.log is of a "
                                     "medium with the comment '写'; the comments there: '写真', "
                                     "'手紙'"});
}

TEST(LogWithoutRuns, SaysThereIsNoneYet) {
  CliSandbox cli;
  const ProcessResult result = cli.Run({"log"});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("no run has been logged yet"), std::string::npos) << result.err;
}

// What a killed append leaves before the next report is kept with the
// report before it, not taken for a report of its own.
TEST(LogWithoutRuns, TextBeforeTheFirstReportIsPrintedFirst) {
  CliSandbox cli;
  WriteHostFile(cli.ExeFile("Muravelt.log"),
                "stray\r\n\r\n***  Muravelt  2004-01-24 / 10:15:30  ***\r\nC:\\x << Dir >>\r\n");
  EXPECT_EQ(cli.Run({"log"}).out,
            "stray\n\n***  Muravelt  2004-01-24 / 10:15:30  ***\nC:\\x << Dir >>\n");
  EXPECT_EQ(cli.Run({"log", "--last", "1"}).out,
            "\n***  Muravelt  2004-01-24 / 10:15:30  ***\nC:\\x << Dir >>\n");
}

// The older reports moved to Muravelt.old.log, up to all of them (the log
// gone, as a kill right after the move leaves it): read as one log.
TEST_F(Log, ReadsTheOlderLogFirst) {
  const std::string log = ReadHostFile(cli_.ExeFile("Muravelt.log"));
  std::vector<std::size_t> starts;
  for (std::size_t at = log.find("\r\n***  Muravelt  "); at != std::string::npos;
       at = log.find("\r\n***  Muravelt  ", at + 1))
    starts.push_back(at);
  ASSERT_EQ(starts.size(), 3u);
  starts.push_back(log.size());
  const struct {
    std::vector<std::string> args;
    std::vector<int> runs;
  } selections[] = {{{}, {0, 1, 2}},
                    {{"--last", "2"}, {1, 2}},
                    {{"--medium", "写真"}, {0, 2}},
                    {{"--medium", "写真", "--last", "1"}, {2}}};
  for (std::size_t moved = 1; moved <= 3; ++moved) {
    WriteHostFile(cli_.ExeFile("Muravelt.old.log"), log.substr(0, starts[moved]));
    std::filesystem::remove(cli_.ExeFile("Muravelt.log"));
    if (moved < 3) WriteHostFile(cli_.ExeFile("Muravelt.log"), log.substr(starts[moved]));
    for (const auto& selection : selections) {
      std::vector<std::string> args{"log"};
      args.insert(args.end(), selection.args.begin(), selection.args.end());
      const ProcessResult result = cli_.Run(args);
      EXPECT_EQ(result.exitCode, 0) << result.err;
      std::string expected;
      for (const int run : selection.runs) expected += runs_[static_cast<std::size_t>(run)];
      EXPECT_EQ(result.out, expected) << moved << " moved, " << selection.args.size() << " arguments";
    }
  }
}

}  // namespace
}  // namespace cli_test
