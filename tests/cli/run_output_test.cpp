// What a backup tells besides its report: the summary and the lines of
// entries not backed up on standard error, --verbose's unchanged files, and
// a dry run that does not fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cli/status_text.h"
#include "cli_sandbox.h"
#include "platform/cp932.h"
#include "text_forms.h"

namespace cli_test {
namespace {

using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

class RunOutput : public testing::Test {
 protected:
  // C:\src\Data holds a.txt and Sub\b.txt, and a file that has the name of
  // a copy's temporary file, which is never backed up.
  void SetUp() override {
    WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha");
    WriteHostFile(cli_.Host('c', "src/Data/Sub/b.txt"), "bravo!");
    WriteHostFile(cli_.Host('c', "src/Data/~mvcopy.tmp"), "x");
    cli_.PrepareMedium("DIR=C:\\src\\Data\r\n");
    // Else the first backup says that it trusts the list from now on.
    ASSERT_EQ(cli_.Run({"trust"}).exitCode, 0);
  }

  CliSandbox cli_;
};

TEST_F(RunOutput, EntriesNotBackedUpReachStandardErrorWhenTheReportGoesElsewhere) {
  const ProcessResult result = cli_.Run({"backup"});
  EXPECT_EQ(result.exitCode, 6);
  const std::string crossLine = "   ~mvcopy.tmp ×一時ファイルの名前";
  EXPECT_NE(result.out.find(crossLine + "\n"), std::string::npos) << result.out;
  const std::vector<std::string> err = Lines(result.err);
  ASSERT_EQ(err.size(), 3u) << result.err;
  EXPECT_EQ(err[0], "~mvcopy.tmp ×一時ファイルの名前");
  EXPECT_TRUE(err[1].starts_with("Copied 2 files (11 bytes), 0 unchanged, 1 not backed up (×)"))
      << err[1];
  // Not "Everything is on the medium".
  EXPECT_TRUE(err[2].starts_with("1 entry is not on the medium, everything else listed is: "
                                 "its report line has ×, listed above and in "))
      << err[2];
  EXPECT_TRUE(err[2].ends_with("Muravelt.log. It may be removed once it is ejected.")) << err[2];
}

// Quiet: the lines that tell of a fault alone (the notes too: see
// removable_media_test), the whole report in the log.
TEST_F(RunOutput, QuietPrintsTheCrossLinesAloneAndLogsTheWholeReport) {
  const ProcessResult result = cli_.Run({"backup", "--quiet"});
  EXPECT_EQ(result.exitCode, 6) << result.err;
  EXPECT_EQ(result.out, "   ~mvcopy.tmp ×一時ファイルの名前\n");
  const std::string log = cli_.Run({"log"}).out;
  for (const char* line : {"C:\\src\\Data << Dir >>\n", "   a.txt ★", "   Sub << Dir >>\n",
                           "     b.txt ★", "   ~mvcopy.tmp ×一時ファイルの名前\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(RunOutput, VerboseNamesTheUnchangedFilesOutsideTheReport) {
  ASSERT_EQ(cli_.Run({"backup", "-q"}).exitCode, 6);
  const std::string logBefore = ReadHostFile(cli_.ExeFile("Muravelt.log"));
  WriteHostFile(cli_.Host('c', "src/Data/Sub/c.txt"), "charlie");

  const ProcessResult result = cli_.Run({"backup", "--verbose"});
  EXPECT_EQ(result.exitCode, 6) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_GE(lines.size(), 7u) << result.out;
  const std::vector<std::string> body(lines.end() - 5, lines.end());
  EXPECT_EQ(body, (std::vector<std::string>{"   a.txt (unchanged)", "   Sub << Dir >>",
                                            "     b.txt (unchanged)",
                                            body[3],  // c.txt's copy, with its time
                                            "   ~mvcopy.tmp ×一時ファイルの名前"}))
      << result.out;
  EXPECT_TRUE(body[3].starts_with("     c.txt ★")) << body[3];
  EXPECT_TRUE(Lines(result.err)[1].starts_with("Copied 1 file (7 bytes), 2 unchanged, 1 not"))
      << result.err;
  const std::string logAdded =
      platform::cp932::ToUtf8Lossy(ReadHostFile(cli_.ExeFile("Muravelt.log")).substr(logBefore.size()));
  EXPECT_EQ(logAdded.find("unchanged"), std::string::npos) << logAdded;
  EXPECT_NE(logAdded.find("c.txt ★"), std::string::npos) << logAdded;
}

// A complete run keeps what it handled for the next run of its medium,
// which shows how far it has come against it.
TEST_F(RunOutput, TheNextRunOfAMediumCountsAgainstTheLastOnesTotals) {
  cli_.PrepareMedium("CMT=写真 と 手紙\r\nDIR=C:\\src\\Data\r\n");
  ASSERT_EQ(cli_.Run({"backup"}).exitCode, 6);
  EXPECT_EQ(ReadHostFile(cli_.ExeFile("muravelt-cli.totals")),
            testing_support::Cp932("2 11 写真 と 手紙\r\n"));

  cli_.PrepareMedium("CMT=other\r\nDIR=C:\\src\\Data\\Sub\r\n");
  ASSERT_EQ(cli_.Run({"backup", "-q"}).exitCode, 0);
  EXPECT_EQ(ReadHostFile(cli_.ExeFile("muravelt-cli.totals")),
            testing_support::Cp932("2 11 写真 と 手紙\r\n1 6 other\r\n"));
#ifndef _WIN32
  cli_.PrepareMedium("CMT=写真 と 手紙\r\nDIR=C:\\src\\Data\r\n");
  const ProcessResult next = cli_.Run({"backup"}, {.stderrOnTerminal = true});
  EXPECT_TRUE(std::regex_search(next.err, std::regex(R"(\] \d of 2 files, )"))) << next.err;
#endif
}

#ifndef _WIN32
// Standard error on a terminal of 40, 80 and 200 columns (set with stty,
// as a resized window sets it): every drawing of the status line fits,
// its counts whole, the long folder name cut or left out first.
TEST_F(RunOutput, TheStatusLineFitsTheTerminalsWidth) {
  const std::string longName = std::string(30, 'x') + "_写真と手紙の長いフォルダ名";
  WriteHostFile(cli_.Host('c', "src/" + longName + "/c.txt"), "charlie");
  cli_.PrepareMedium("DIR=C:\\src\\" + longName + "\r\nDIR=C:\\src\\Data\r\n");
  for (const int columns : {40, 80, 200}) {
    std::filesystem::remove_all(cli_.Host('e', "Data"));
    std::filesystem::remove_all(cli_.Host('e', longName));
    const ProcessResult run = RunProcess(
        {"sh", "-c", "stty cols \"$1\" <&2 && exec \"$2\" backup", "sh",
         std::to_string(columns), cli_.Exe()},
        {.stderrOnTerminal = true});
    EXPECT_EQ(run.exitCode, 6) << run.err;
    // Each drawing: after its erasure, up to its closing colour reset.
    int drawn = 0;
    for (std::size_t at = 0, next; (next = run.err.find("\r\x1b[K", at)) != std::string::npos;) {
      at = next + 4;
      const std::size_t end = run.err.find_first_of("\r\n", at);
      const std::string raw = run.err.substr(at, end == std::string::npos ? end : end - at);
      if (!raw.ends_with("\x1b[0m")) continue;  // an erasure, then other text
      const std::string line = std::regex_replace(raw, std::regex("\x1b\\[[0-9;]*m"), "");
      ++drawn;
      EXPECT_LE(cli::DisplayColumns(line), columns - 1) << columns << ": " << line;
      EXPECT_TRUE(std::regex_search(line, std::regex(R"(^(\[ +\] )?\d( of 3)? files, \d copied)")))
          << columns << ": " << line;
      if (columns == 200) {
        EXPECT_NE(line.find(longName), std::string::npos) << line;
      }
    }
    EXPECT_GT(drawn, 0) << run.err;
  }
}

#endif
#ifndef _WIN32
// The medium is a small tmpfs in a private mount namespace.
TEST_F(RunOutput, ADryRunThatDoesNotFitHasItsOwnStatus) {
  const std::string probe = "mount -t tmpfs -o size=64k tmpfs \"$1\"";
  if (RunProcess({"unshare", "-rm", "sh", "-c", probe, "sh", cli_.Host('e')}).exitCode != 0)
    GTEST_SKIP() << "no private mount namespace here (unshare -rm refused)";
  WriteHostFile(cli_.Host('c', "src/Data/big.bin"), std::string(1 << 20, 'x'));
  WriteHostFile(cli_.Host('c', "list.txt"), ReadHostFile(cli_.Host('e', "Muravelt.txt")));
  const std::string mountAndRun =
      "mount -t tmpfs -o size=64k tmpfs \"$1\" && cp \"$2\" \"$1/Muravelt.txt\" && "
      "exec \"$3\" backup --dry-run";

  const ProcessResult result =
      RunProcess({"unshare", "-rm", "sh", "-c", mountAndRun, "sh", cli_.Host('e'),
                  cli_.Host('c', "list.txt"), cli_.Exe()});
  EXPECT_EQ(result.exitCode, 8) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().ends_with(" bytes free on e: (does not fit)")) << lines.back();
  EXPECT_EQ(result.err, "muravelt-cli: the files do not fit on e:\n");
}
#endif

}  // namespace
}  // namespace cli_test
