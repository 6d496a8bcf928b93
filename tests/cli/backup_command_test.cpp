// "backup" and "backup --dry-run" through the executable: the report on
// standard output, the log, the exit status, and the medium afterwards.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <thread>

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
  // The log is decoded from CP932 and its CRLFs are turned into LF, so it can be compared byte for
  // byte with what the run printed.
  const std::string log =
      platform::cp932::ToUtf8Lossy(ReadHostFile(cli.ExeFile("Muravelt.log")));
  return std::regex_replace(log, std::regex("\r\n"), "\n");
}

class Backup : public testing::Test {
 protected:
  // C:\src\Data holds a.txt and Sub\b.txt; the medium lists it.
  void SetUp() override {
    // The files are 5 and 6 bytes, which gives the 11 bytes in the summary. Their fixed times are
    // the ones the report prints.
    WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha");
    WriteHostFile(cli_.Host('c', "src/Data/Sub/b.txt"), "bravo!");
    SetHostMTime(cli_.Host('c', "src/Data/a.txt"), {2004, 1, 20, 9, 0, 0});
    SetHostMTime(cli_.Host('c', "src/Data/Sub/b.txt"), {2004, 1, 21, 10, 0, 0});
    // The CMT line supplies the report's comment line, and the DIR line names the folder to back
    // up.
    cli_.PrepareMedium("CMT=写真\r\nDIR=C:\\src\\Data\r\n");
  }

  CliSandbox cli_;
};

TEST_F(Backup, PrintsTheReportAndAppendsItToTheLog) {
  const ProcessResult first = cli_.Run({"backup"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The summary, on standard error alone.
  EXPECT_EQ(Lines(first.err).size(), 2u) << first.err;
  EXPECT_TRUE(first.err.starts_with(
      "Copied 2 files (11 bytes), 0 unchanged, 0 not backed up (×), in "))
      << first.err;
  EXPECT_NE(first.err.find("It may be removed once it is ejected."), std::string::npos);
  // The 7 lines are a blank line, a timestamped header, the comment, the folder, then its files
  // and subfolders. Each deeper level is indented two more spaces, and a copied file is marked ★
  // with its modification time.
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
  // The log receives exactly the block that standard output showed.
  EXPECT_EQ(LogAsPrinted(cli_), first.out);

  // The everyday run: nothing changed, nothing copied, a second block.
  const ProcessResult second = cli_.Run({"backup"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // With nothing copied, the report is the first one's 7 lines less its two ★ file lines.
  EXPECT_EQ(Lines(second.out).size(), 5u) << second.out;
  EXPECT_TRUE(second.err.starts_with("Copied 0 files (0 bytes), 2 unchanged, 0 not backed up"))
      << second.err;
  // The second block is appended after the first one, not written over it.
  EXPECT_EQ(LogAsPrinted(cli_), first.out + second.out);
}

TEST_F(Backup, AReportReaderThatGoesAwayDoesNotStopTheRun) {
  // Standard output is closed on the child. The run must still exit 0, finish copying and write
  // its whole report to the log.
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
  // Each planned file is its size, right-aligned in 15 columns with thousands separators, then two
  // spaces and the full source path. The last line gives the totals and the free space on e:.
  EXPECT_EQ(lines[0], "              5  C:\\src\\Data\\a.txt");
  EXPECT_EQ(lines[1], "              6  C:\\src\\Data\\Sub\\b.txt");
  EXPECT_TRUE(std::regex_match(
      lines[2], std::regex(R"(2 files, 11 bytes to copy; \d{1,3}(,\d{3})* bytes free on e:)")))
      << lines[2];
  // A dry run creates no copy, no log and no .pad file.
  EXPECT_FALSE(fs::exists(cli_.Host('e', "Data")));
  EXPECT_FALSE(fs::exists(cli_.ExeFile("Muravelt.log")));
  EXPECT_FALSE(fs::exists(cli_.ExeFile("Muravelt.pad")));

  ASSERT_EQ(cli_.Run({"backup"}).exitCode, 0);
  // After a real backup, a.txt gets a new size but its old modification time. The next dry run
  // still lists it, as 12,345 bytes against the copy's 5.
  WriteHostFile(cli_.Host('c', "src/Data/a.txt"), std::string(12345, 'a'));
  SetHostMTime(cli_.Host('c', "src/Data/a.txt"), {2004, 1, 20, 9, 0, 0});
  const ProcessResult after = cli_.Run({"backup", "--dry-run"});
  // Comparing the whole list shows that b.txt, unchanged, is not planned.
  EXPECT_EQ(Lines(after.out),
            (std::vector<std::string>{"         12,345  C:\\src\\Data\\a.txt",
                                      Lines(after.out).back()}));
  EXPECT_NE(after.out.find("1 file, 12,345 bytes to copy"), std::string::npos);
}

// The two would replace each other's files on the medium at every run.
TEST_F(Backup, OfTwoListedFoldersOfOneLastNameOnlyTheFirstIsBackedUpPlannedOrVerified) {
  // C:\src\Data and C:\work\data share a last name that differs only in case. The second folder
  // gets a × line and exit status 6 on every run, and the first folder's copy keeps "alpha".
  WriteHostFile(cli_.Host('c', "work/data/a.txt"), "other");
  SetHostMTime(cli_.Host('c', "work/data/a.txt"), {2004, 1, 22, 9, 0, 0});
  cli_.PrepareMedium("DIR=C:\\src\\Data\r\nDIR=C:\\work\\data\r\n");
  const std::string cross = "C:\\work\\data ×コピー先が C:\\src\\Data と同じ";

  // The dry run lists files alone: none of the second folder.
  const ProcessResult planned = cli_.Run({"backup", "--dry-run"});
  EXPECT_EQ(planned.exitCode, 0) << planned.err;
  EXPECT_EQ(planned.out.find("C:\\work"), std::string::npos) << planned.out;
  EXPECT_NE(planned.out.find("2 files, 11 bytes to copy"), std::string::npos) << planned.out;
  for (int run = 0; run < 2; ++run) {
    const ProcessResult backup = cli_.Run({"backup"});
    EXPECT_EQ(backup.exitCode, 6) << backup.err;
    EXPECT_NE(backup.out.find(cross), std::string::npos) << backup.out;
    EXPECT_EQ(ReadHostFile(cli_.Host('e', "Data/a.txt")), "alpha");
  }
  // verify reports the same clash with the same status.
  const ProcessResult verified = cli_.Run({"verify"});
  EXPECT_EQ(verified.exitCode, 6) << verified.out;
  EXPECT_NE((verified.out + verified.err).find(cross), std::string::npos) << verified.out;
}

TEST_F(Backup, AReadOnlyCopyIsReplacedWhenItsSourceChanges) {
  ASSERT_EQ(cli_.Run({"backup"}).exitCode, 0);
  // A read-only copy on the medium must not stop the replacement.
  CliSandbox::MakeReadOnly(cli_.Host('e', "Data/a.txt"));
  WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha 2");

  const ProcessResult result = cli_.Run({"backup"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadHostFile(cli_.Host('e', "Data/a.txt")), "alpha 2");
}

TEST_F(Backup, WithoutAListOnTheMediumSaysSoAndDoesNothing) {
  // With no list on the medium, the run exits 5 with its message on standard error and writes no
  // log.
  fs::remove(cli_.Host('e', "Muravelt.txt"));
  const ProcessResult result = cli_.Run({"backup"});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_NE(result.err.find("MO等のメディアがノットレディか、 バックアップ対象のフォルダが"
                            "指定されていません。"),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(cli_.ExeFile("Muravelt.log")));
}

// This sandbox maps no medium and keeps the list on C:. The run refuses with status 5, names the
// drive command to use, and copies nothing onto C:.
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
// Linux by nature: signals, a pseudo-terminal, a private mount namespace,
// prlimit and fork.
TEST(BackupSignals, TheFirstStopSignalAbortsTheRunAndASecondEndsTheProgram) {
  // 3000 long names make the report outgrow the pipe, so the child blocks on its output when the
  // signals are sent.
  constexpr int kFiles = 3000;  // a report far larger than a pipe holds
  const std::vector<int> cases[] = {
      {SIGINT}, {SIGTERM}, {SIGHUP}, {SIGINT, SIGINT}, {SIGTERM, SIGINT}, {SIGHUP, SIGTERM},
  };
  for (const std::vector<int>& signals : cases) {
    SCOPED_TRACE(::testing::PrintToString(signals));
    CliSandbox cli;
    for (int i = 0; i < kFiles; ++i)
      WriteHostFile(cli.Host('c', "src/Data/file-" + std::to_string(10000 + i) +
                                      "-with-a-long-name.txt"),
                    "");
    cli.PrepareMedium("DIR=C:\\src\\Data\r\n");

    const ProcessResult result = cli.Run({"backup"}, {.signalsWhenOutputBlocks = signals});
    // With two signals, whatever state the first left the program in, the process dies by the last
    // signal.
    if (signals.size() > 1) {
      // Wherever the first left the program (the log may be written by
      // then), the second ends it.
      EXPECT_EQ(result.signal, signals.back());
      continue;
    }
    // A single signal gives status 3, an abort line ending the report, a log matching the output,
    // and fewer than kFiles copies.
    EXPECT_EQ(result.exitCode, 3) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "◇◇◇  中断  ◇◇◇");
    EXPECT_EQ(LogAsPrinted(cli), result.out);
    const auto copied = std::distance(fs::directory_iterator(cli.Host('e', "Data")),
                                      fs::directory_iterator());
    EXPECT_LT(copied, kFiles);
  }
}

#endif

// The lock of another run on the medium, held while it lives.
class OtherRun {
 public:
  // Takes the lock a run takes on the medium. On Windows it is the environment's drive lock on e:.
  // Elsewhere it is an exclusive, non-blocking flock on e:'s host folder. held tells whether it
  // was got.
  explicit OtherRun(const CliSandbox& cli) {
#ifdef _WIN32
    // Wine's drive letters are the sandbox's own.
    lock_ = platform::Env::Default()->LockDrive('e');
    held = lock_ != nullptr;
#else
    // The sandbox's drives are its copy's drives.conf: the folder's lock is
    // the drive's.
    folder_ = ::open(cli.Host('e').c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    held = folder_ >= 0 && ::flock(folder_, LOCK_EX | LOCK_NB) == 0;
#endif
  }
  ~OtherRun() {
#ifndef _WIN32
    // Closing the descriptor drops the flock.
    if (folder_ >= 0) ::close(folder_);
#endif
  }
  OtherRun(const OtherRun&) = delete;
  OtherRun& operator=(const OtherRun&) = delete;
  bool held = false;

 private:
#ifdef _WIN32
  std::unique_ptr<platform::DriveLock> lock_;
#else
  int folder_ = -1;
#endif
};

// While the lock is held, backup exits 7, prints nothing on standard output and creates nothing.
// Once the scope ends and the lock is released, a backup succeeds.
TEST_F(Backup, ARunOntoAMediumAnotherRunHoldsRefusesAtOnce) {
  {
    const OtherRun other(cli_);
    ASSERT_TRUE(other.held);
    const ProcessResult refused = cli_.Run({"backup"});
    EXPECT_EQ(refused.exitCode, 7);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("another backup is writing to this medium"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(cli_.Host('e', "Data")));
    EXPECT_FALSE(fs::exists(cli_.ExeFile("Muravelt.log")));
    // Neither the dry run nor verify writes: they do not ask for the lock.
    EXPECT_EQ(cli_.Run({"backup", "--dry-run"}).exitCode, 0);
  }
  const ProcessResult after = cli_.Run({"backup"});
  EXPECT_EQ(after.exitCode, 0) << after.err;
  EXPECT_EQ(ReadHostFile(cli_.Host('e', "Data/Sub/b.txt")), "bravo!");
}

TEST_F(Backup, ListedFoldersNotFoundAreNamedOnStandardError) {
  // Missing folders are named on standard error in list order and not in the report. The listed
  // folder that exists is still backed up, so the status stays 0.
  cli_.PrepareMedium("DIR=C:\\nowhere\r\nDIR=C:\\src\\Data\r\nDIR=C:\\予定表\r\n");
  // Quiet: the errors alone, without the summary.
  const ProcessResult result = cli_.Run({"backup", "--quiet"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.find("nowhere"), std::string::npos) << result.out;
  EXPECT_EQ(Lines(result.err), (std::vector<std::string>{
                                    "muravelt-cli: listed folder not found: C:\\nowhere",
                                    "muravelt-cli: listed folder not found: C:\\予定表"}));
}

// 表, ソ and 能 end in the byte 0x5C, which is no separator there.
TEST_F(Backup, FoldersWhoseLastByteIsABackslashAreBackedUpVerifiedAndPlanned) {
  // Each of dry run, backup, verify --content and a second backup without ★ lines must treat these
  // names as single folders.
  WriteHostFile(cli_.Host('c', "src/予定表/ソ/機能/memo.txt"), "memo");
  SetHostMTime(cli_.Host('c', "src/予定表/ソ/機能/memo.txt"), {2004, 1, 20, 9, 0, 0});
  cli_.PrepareMedium("DIR=C:\\src\\予定表\r\n");
  const ProcessResult planned = cli_.Run({"backup", "--dry-run"});
  EXPECT_EQ(planned.exitCode, 0) << planned.err;
  EXPECT_NE(planned.out.find("C:\\src\\予定表\\ソ\\機能\\memo.txt"), std::string::npos)
      << planned.out;
  const ProcessResult run = cli_.Run({"backup"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadHostFile(cli_.Host('e', "予定表/ソ/機能/memo.txt")), "memo");
  const ProcessResult verified = cli_.Run({"verify", "--content"});
  EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
  const ProcessResult again = cli_.Run({"backup"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out.find("★"), std::string::npos) << again.out;
}

// 1500 empty folders lengthen each report. The three runs start together and contend for the
// medium's lock.
TEST_F(Backup, CopiesRunningAtOnceLogEachReportOnce) {
  // Many folder lines make each report long to append.
  for (int i = 0; i < 1500; ++i)
    fs::create_directories(cli_.Host('c', "src/Data/Many/folder-" + std::to_string(10000 + i)));
  const ProcessResult first = cli_.Run({"backup"});
  ASSERT_EQ(first.exitCode, 0) << first.err;

  constexpr int kCopies = 3;
  std::vector<ProcessResult> results(kCopies);
  {
    std::vector<std::thread> copies;
    for (ProcessResult& result : results)
      copies.emplace_back([&] { result = cli_.Run({"backup"}); });
    for (std::thread& copy : copies) copy.join();
  }
  // A copy that found the medium taken refused before writing anything.
  std::vector<std::string> outs;
  for (const ProcessResult& result : results) {
    // Status 7 means the run found the medium taken; its output must be empty.
    if (result.exitCode == 7) {
      EXPECT_EQ(result.out, "");
      EXPECT_NE(result.err.find("another backup is writing to this medium"), std::string::npos)
          << result.err;
      continue;
    }
    EXPECT_EQ(result.exitCode, 0) << result.err;
    outs.push_back(result.out);
  }
  // At least one run must have got the lock.
  EXPECT_FALSE(outs.empty());
  // The blocks in any order, each whole and once.
  const std::string log = LogAsPrinted(cli_);
  ASSERT_TRUE(log.starts_with(first.out));
  // Sorting first lets next_permutation visit every order of the accepted reports, at most 6
  // orders for 3 runs. The log must equal the first report followed by one of them.
  std::sort(outs.begin(), outs.end());
  bool found = false;
  do {
    std::string blocks = first.out;
    for (const std::string& out : outs) blocks += out;
    found = found || blocks == log;
  } while (std::next_permutation(outs.begin(), outs.end()));
  EXPECT_TRUE(found) << log;
}

#ifndef _WIN32
TEST_F(Backup, StatusLineOnlyWhenStandardErrorIsATerminal) {
  // When standard error is a terminal, the status line uses colour escapes (41, 43 or 44 followed
  // by m) and a count of files and copies. "\r\x1b[K" erases it before the summary. No escape ever
  // reaches standard output.
  const ProcessResult onTerminal = cli_.Run({"backup"}, {.stderrOnTerminal = true});
  ASSERT_EQ(onTerminal.exitCode, 0) << onTerminal.err;
  EXPECT_TRUE(std::regex_search(onTerminal.err, std::regex("\x1b\\[4[134]m")))
      << onTerminal.err;
  EXPECT_TRUE(std::regex_search(onTerminal.err, std::regex(R"(\] \d+ files, \d+ copied \()")))
      << onTerminal.err;
  // The line is gone when the run is over, before the summary.
  EXPECT_NE(onTerminal.err.find("\r\x1b[KCopied 2 files"), std::string::npos) << onTerminal.err;
  EXPECT_EQ(onTerminal.out.find('\x1b'), std::string::npos);

  // Piped standard error gets the summary with no escapes, and -q empties it even on a terminal.
  const ProcessResult onPipe = cli_.Run({"backup"});
  EXPECT_TRUE(onPipe.err.starts_with("Copied 0 files")) << onPipe.err;
  EXPECT_EQ(onPipe.err.find('\x1b'), std::string::npos) << onPipe.err;

  const ProcessResult quiet = cli_.Run({"backup", "-q"}, {.stderrOnTerminal = true});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
}

// The medium is a small tmpfs in a private mount namespace.
TEST_F(Backup, AFullMediumStopsTheRunWithItsOwnStatus) {
  // Inside the namespace a 64 KiB tmpfs is mounted over e:'s host folder and hides its files. That
  // is why the list is copied to C: first and put back on the new mount before the backup runs.
  const std::string mountAndRun =
      "mount -t tmpfs -o size=64k tmpfs \"$1\" && cp \"$2\" \"$1/Muravelt.txt\" && "
      "exec \"$3\" backup --trust";
  const std::string probe = "mount -t tmpfs -o size=64k tmpfs \"$1\"";
  // The probe mounts alone; if the system refuses, the test is skipped.
  if (RunProcess({"unshare", "-rm", "sh", "-c", probe, "sh", cli_.Host('e')}).exitCode != 0)
    GTEST_SKIP() << "no private mount namespace here (unshare -rm refused)";
  WriteHostFile(cli_.Host('c', "src/Data/big.bin"), std::string(1 << 20, 'x'));
  fs::copy_file(cli_.Host('e', "Muravelt.txt"), cli_.Host('c', "list.txt"));

  const ProcessResult result =
      RunProcess({"unshare", "-rm", "sh", "-c", mountAndRun, "sh", cli_.Host('e'),
                  cli_.Host('c', "list.txt"), cli_.Exe()});
  // A 1 MiB file cannot fit on 64 KiB. The run stops with status 4, names the file, leaves no
  // temporary copy, and still logs what it printed.
  EXPECT_EQ(result.exitCode, 4) << result.err;
  EXPECT_NE(result.err.find("the run stopped: big.bin"), std::string::npos) << result.err;
  EXPECT_EQ(TempCopyIn(cli_.Host('e', "Data")), "");
  EXPECT_NE(result.out.find("big.bin"), std::string::npos) << result.out;
  EXPECT_EQ(LogAsPrinted(cli_), result.out);
}

// A file larger than the process may write is told, the run goes on and
// the exit status says that not everything was backed up.
TEST_F(Backup, AFileOverTheSizeLimitIsReportedAndTheStatusSaysSo) {
  // The 200 KiB file exceeds the 64 KiB file-size limit set by prlimit. It is reported with a ×
  // line and status 6, while b.txt is still copied and big.bin gets no copy or temporary file.
  WriteHostFile(cli_.Host('c', "src/Data/big.bin"), std::string(200 * 1024, 'x'));
  const ProcessResult result = RunProcess({"prlimit", "--fsize=65536", cli_.Exe(), "backup"});
  EXPECT_EQ(result.exitCode, 6) << "signal " << result.signal << "\n" << result.err;
  EXPECT_NE(result.out.find("   big.bin ×書込み失敗 (ﾌｧｲﾙが大きすぎます)\n"), std::string::npos)
      << result.out;
  EXPECT_EQ(ReadHostFile(cli_.Host('e', "Data/Sub/b.txt")), "bravo!");
  EXPECT_FALSE(fs::exists(cli_.Host('e', "Data/big.bin")));
  EXPECT_EQ(TempCopyIn(cli_.Host('e', "Data")), "");
  EXPECT_EQ(LogAsPrinted(cli_), result.out);
}

// kill -9 as soon as the replacing copy has begun: the medium holds one
// whole version of the file, and the next run puts the new one in place.
TEST_F(Backup, AKilledRunLeavesAWholeCopy) {
  // A 1 MiB old version is backed up first. The 32 MiB new one, with a new modification time,
  // gives time to see the replacing copy begin.
  const std::string oldData(1 << 20, 'o');
  const std::string newData(32 << 20, 'n');
  WriteHostFile(cli_.Host('c', "src/Data/big.bin"), oldData);
  ASSERT_EQ(cli_.Run({"backup"}).exitCode, 0);
  WriteHostFile(cli_.Host('c', "src/Data/big.bin"), newData);
  SetHostMTime(cli_.Host('c', "src/Data/big.bin"), {2004, 2, 1, 0, 0, 0});

  const std::string exe = cli_.Exe();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The report goes to /dev/null so the child never blocks on a pipe.
    freopen("/dev/null", "w", stdout);
    execl(exe.c_str(), exe.c_str(), "backup", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // Polls until the temporary copy has bytes, then kills the child. If the child ends first,
  // WNOHANG returns its pid and the loop stops.
  for (;;) {
    std::error_code ec;
    const std::string temp = TempCopyIn(cli_.Host('e', "Data"));
    if (!temp.empty() && fs::file_size(temp, ec) > 0 && !ec) {
      kill(child, SIGKILL);
      break;
    }
    if (waitpid(child, &status, WNOHANG) == child) break;  // done before it was seen
  }
  // Reaps the killed child.
  waitpid(child, &status, 0);

  const std::string kept = ReadHostFile(cli_.Host('e', "Data/big.bin"));
  // The file on the medium is either entirely the old version or entirely the new one, never a
  // mix.
  EXPECT_TRUE(kept == oldData || kept == newData) << kept.size() << " bytes";
  const ProcessResult again = cli_.Run({"backup"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(ReadHostFile(cli_.Host('e', "Data/big.bin")) == newData);
}

#endif

}  // namespace
}  // namespace cli_test
