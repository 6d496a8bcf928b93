// "backup" and "backup --dry-run" through the executable: the report on
// standard output, the log, the exit status, and the medium afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "cli_sandbox.h"
#include "platform/cp932.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadHostFile;
using testing_support::SetHostMTime;
using testing_support::WriteHostFile;

// The log as standard output shows it: UTF-8, lines ended by LF.
std::string LogAsPrinted(const CliSandbox& cli) {
  const std::string log =
      platform::cp932::ToUtf8Lossy(ReadHostFile(cli.ExeFile("Muravelt.log")));
  return std::regex_replace(log, std::regex("\r\n"), "\n");
}

class Backup : public testing::Test {
 protected:
  // C:\src\Data holds a.txt and Sub\b.txt; the medium lists it.
  void SetUp() override {
    WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha");
    WriteHostFile(cli_.Host('c', "src/Data/Sub/b.txt"), "bravo!");
    SetHostMTime(cli_.Host('c', "src/Data/a.txt"), {2004, 1, 20, 9, 0, 0});
    SetHostMTime(cli_.Host('c', "src/Data/Sub/b.txt"), {2004, 1, 21, 10, 0, 0});
    cli_.PrepareMedium("CMT=写真\r\nDIR=C:\\src\\Data\r\n");
  }

  CliSandbox cli_;
};

TEST_F(Backup, PrintsTheReportAndAppendsItToTheLog) {
  const ProcessResult first = cli_.Run({"backup"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const std::vector<std::string> lines = Lines(first.out);
  ASSERT_EQ(lines.size(), 7u) << first.out;
  EXPECT_EQ(lines[0], "");
  EXPECT_TRUE(std::regex_match(
      lines[1], std::regex(R"(\*\*\*  Muravelt  \d{4}-\d\d-\d\d / \d\d:\d\d:\d\d  \*\*\*)")))
      << lines[1];
  const std::vector<std::string> rest(lines.begin() + 2, lines.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"コメント： 写真", "C:\\src\\Data << Dir >>",
                                            "   a.txt ★2004-01-20 09:00:00",
                                            "   Sub << Dir >>",
                                            "     b.txt ★2004-01-21 10:00:00"}));
  EXPECT_EQ(ReadHostFile(cli_.Host('e', "Data/Sub/b.txt")), "bravo!");
  EXPECT_EQ(LogAsPrinted(cli_), first.out);

  // The everyday run: nothing changed, nothing copied, a second block.
  const ProcessResult second = cli_.Run({"backup"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(Lines(second.out).size(), 5u) << second.out;
  EXPECT_EQ(LogAsPrinted(cli_), first.out + second.out);
}

TEST_F(Backup, AReportReaderThatGoesAwayDoesNotStopTheRun) {
  const ProcessResult result = cli_.Run({"backup"}, {.closeOutput = true});
  EXPECT_EQ(result.exitCode, 0) << "signal " << result.signal;
  EXPECT_EQ(ReadHostFile(cli_.Host('e', "Data/Sub/b.txt")), "bravo!");
  EXPECT_NE(LogAsPrinted(cli_).find("     b.txt ★2004-01-21 10:00:00\n"), std::string::npos);
}

TEST_F(Backup, DryRunListsWhatWouldBeCopiedAndChangesNothing) {
  const ProcessResult planned = cli_.Run({"backup", "--dry-run"});
  ASSERT_EQ(planned.exitCode, 0) << planned.err;
  const std::vector<std::string> lines = Lines(planned.out);
  ASSERT_EQ(lines.size(), 3u) << planned.out;
  EXPECT_EQ(lines[0], "           5  C:\\src\\Data\\a.txt");
  EXPECT_EQ(lines[1], "           6  C:\\src\\Data\\Sub\\b.txt");
  EXPECT_TRUE(std::regex_match(
      lines[2], std::regex(R"(2 files, 11 bytes to copy; \d+ bytes free on e:)")))
      << lines[2];
  EXPECT_FALSE(fs::exists(cli_.Host('e', "Data")));
  EXPECT_FALSE(fs::exists(cli_.ExeFile("Muravelt.log")));
  EXPECT_FALSE(fs::exists(cli_.ExeFile("Muravelt.pad")));

  ASSERT_EQ(cli_.Run({"backup"}).exitCode, 0);
  WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha, longer");
  SetHostMTime(cli_.Host('c', "src/Data/a.txt"), {2004, 1, 20, 9, 0, 0});
  const ProcessResult after = cli_.Run({"backup", "--dry-run"});
  EXPECT_EQ(Lines(after.out),
            (std::vector<std::string>{"          13  C:\\src\\Data\\a.txt",
                                      Lines(after.out).back()}));
  EXPECT_NE(after.out.find("1 files, 13 bytes to copy"), std::string::npos);
}

TEST_F(Backup, FatalErrorKeepsTheReportSoFarAndWritesNoLog) {
  ASSERT_EQ(cli_.Run({"backup"}).exitCode, 0);
  const std::string logAfterFirst = ReadHostFile(cli_.ExeFile("Muravelt.log"));
  // A read-only copy cannot be replaced when its source changes.
  CliSandbox::MakeReadOnly(cli_.Host('e', "Data/a.txt"));
  WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha 2");

  const ProcessResult result = cli_.Run({"backup"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("_VoSub Error : _FileOpen / [e:\\Data\\a.txt] <c> オープン失敗"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.out.find("C:\\src\\Data << Dir >>\n"), std::string::npos) << result.out;
  EXPECT_EQ(ReadHostFile(cli_.ExeFile("Muravelt.log")), logAfterFirst);
}

TEST_F(Backup, WithoutAListOnTheMediumSaysSoAndDoesNothing) {
  fs::remove(cli_.Host('e', "Muravelt.txt"));
  const ProcessResult result = cli_.Run({"backup"});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_NE(result.err.find("MO等のメディアがノットレディか、 バックアップ対象のフォルダが"
                            "指定されていません。"),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(cli_.ExeFile("Muravelt.log")));
}

TEST(BackupWithoutDrive, RefusesRatherThanBackingUpOntoC) {
  CliSandbox cli;
  WriteHostFile(cli.Host('c', "Muravelt.txt"), "DIR=C:\\src\r\n");
  WriteHostFile(cli.Host('c', "src/a.txt"), "a");
  const ProcessResult result = cli.Run({"backup"});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_NE(result.err.find("muravelt-cli drive e:"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(cli.Host('c', "src/src")));
  EXPECT_FALSE(fs::exists(cli.ExeFile("Muravelt.log")));
}

#ifndef _WIN32
// Linux by nature: SIGINT, a pseudo-terminal, a private mount namespace.
TEST_F(Backup, FirstCtrlCAbortsTheRunAndTheLogEndsWithTheMarker) {
  constexpr int kFiles = 3000;  // a report far larger than a pipe holds
  for (int i = 0; i < kFiles; ++i)
    WriteHostFile(cli_.Host('c', "src/Data/Many/file-" + std::to_string(10000 + i) +
                                     "-with-a-long-name.txt"),
                  "");

  const ProcessResult result = cli_.Run({"backup"}, {.interruptWhenOutputBlocks = true});
  EXPECT_EQ(result.exitCode, 3) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "◇◇◇  中断  ◇◇◇");
  EXPECT_EQ(LogAsPrinted(cli_), result.out);
  const auto copied = std::distance(fs::directory_iterator(cli_.Host('e', "Data/Many")),
                                    fs::directory_iterator());
  EXPECT_LT(copied, kFiles);
}

TEST_F(Backup, StatusLineOnlyWhenStandardErrorIsATerminal) {
  const ProcessResult onTerminal = cli_.Run({"backup"}, {.stderrOnTerminal = true});
  ASSERT_EQ(onTerminal.exitCode, 0) << onTerminal.err;
  EXPECT_TRUE(std::regex_search(onTerminal.err, std::regex("\x1b\\[4[134]m")))
      << onTerminal.err;
  EXPECT_NE(onTerminal.err.find("空きサイズ："), std::string::npos);
  // The line is gone when the run is over.
  EXPECT_TRUE(onTerminal.err.ends_with("\r\x1b[K")) << onTerminal.err;
  EXPECT_EQ(onTerminal.out.find('\x1b'), std::string::npos);

  const ProcessResult onPipe = cli_.Run({"backup"});
  EXPECT_EQ(onPipe.err, "");
}

// The medium is a small tmpfs in a private mount namespace.
TEST_F(Backup, AFullMediumStopsTheRunWithItsOwnStatus) {
  const std::string mountAndRun =
      "mount -t tmpfs -o size=64k tmpfs \"$1\" && cp \"$2\" \"$1/Muravelt.txt\" && "
      "exec \"$3\" backup";
  const std::string probe = "mount -t tmpfs -o size=64k tmpfs \"$1\"";
  if (RunProcess({"unshare", "-rm", "sh", "-c", probe, "sh", cli_.Host('e')}).exitCode != 0)
    GTEST_SKIP() << "no private mount namespace here (unshare -rm refused)";
  WriteHostFile(cli_.Host('c', "src/Data/big.bin"), std::string(1 << 20, 'x'));
  fs::copy_file(cli_.Host('e', "Muravelt.txt"), cli_.Host('c', "list.txt"));

  const ProcessResult result =
      RunProcess({"unshare", "-rm", "sh", "-c", mountAndRun, "sh", cli_.Host('e'),
                  cli_.Host('c', "list.txt"), cli_.Exe()});
  EXPECT_EQ(result.exitCode, 4) << result.err;
  EXPECT_NE(result.err.find("the run stopped: big.bin"), std::string::npos) << result.err;
  EXPECT_NE(result.out.find("big.bin"), std::string::npos) << result.out;
  EXPECT_EQ(LogAsPrinted(cli_), result.out);
}
#endif

}  // namespace
}  // namespace cli_test
