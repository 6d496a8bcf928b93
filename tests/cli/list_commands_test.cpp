// The folder list commands through the executable: the medium's
// Muravelt.txt keeps the format the editor writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli_sandbox.h"
#include "text_forms.h"

namespace cli_test {
namespace {

using testing_support::Cp932;
using testing_support::MakeHostDirs;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

// Every test starts with e: chosen but no Muravelt.txt on it. It also has two source folders on
// c:, one of them with a Japanese name, so CP932 encoding matters.
class ListCommands : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(cli_.Run({"drive", "e:"}).exitCode, 0);
    MakeHostDirs(cli_.Host('c', "src/データ"));
    MakeHostDirs(cli_.Host('c', "src/Mail"));
  }
  // Returns the raw bytes of the file, so expectations are written as Cp932 forms of the text.
  std::string ListFile() const { return ReadHostFile(cli_.Host('e', "Muravelt.txt")); }

  CliSandbox cli_;
};

// A backup backs up only the first of two folders of one last name; the
// line is added all the same, since the list is the user's.
TEST_F(ListCommands, AddWarnsWhenTheLastNameIsTaken) {
  // This folder differs from src/Mail only in its parent and the case of its last name. The
  // warning expected below treats the two as the same backup folder, e:\mail.
  MakeHostDirs(cli_.Host('c', "other/mail"));
  ASSERT_EQ(cli_.Run({"list", "add", "C:\\src\\Mail"}).exitCode, 0);
  const ProcessResult taken = cli_.Run({"list", "add", "C:\\other\\mail"});
  EXPECT_EQ(taken.exitCode, 0) << taken.err;
  EXPECT_EQ(taken.err,
            "muravelt-cli: warning: C:\\src\\Mail, listed already, has the same last name: "
            "both would be backed up into e:\\mail, so a backup backs up only the one listed "
            "first\n");
  // The folder itself again, and another name: nothing to tell.
  for (const char* folder : {"C:\\src\\Mail", "C:\\src\\データ"}) {
    const ProcessResult added = cli_.Run({"list", "add", folder});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.err, "") << folder;
  }
  // Duplicates stay in the list: it gains all four lines in the order they were added, with
  // C:\src\Mail appearing twice.
  EXPECT_EQ(ListFile(), Cp932("DIR=C:\\src\\Mail\r\nDIR=C:\\other\\mail\r\n"
                              "DIR=C:\\src\\Mail\r\nDIR=C:\\src\\データ\r\n"));
}

TEST_F(ListCommands, EditsTheMediumsListAsTheEditorDoes) {
  // A host path goes in as its drive path; a drive path as it stands.
  EXPECT_EQ(cli_.Run({"list", "add", cli_.Host('c', "src/データ/")}).exitCode, 0);
  EXPECT_EQ(cli_.Run({"list", "add", "C:\\src\\Mail"}).exitCode, 0);
  EXPECT_EQ(ListFile(), Cp932("DIR=C:\\src\\データ\r\nDIR=C:\\src\\Mail\r\n"));

  EXPECT_EQ(cli_.Run({"list", "comment", "写真と手紙"}).exitCode, 0);
  // The comment line goes before the folder lines, even though it was set after them.
  EXPECT_EQ(ListFile(),
            Cp932("CMT=写真と手紙\r\nDIR=C:\\src\\データ\r\nDIR=C:\\src\\Mail\r\n"));

  const ProcessResult shown = cli_.Run({"list"});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.out,
            "コメント：写真と手紙\n"
            "信頼：あり (挿入でバックアップします)\n"
            "  1  DIR=C:\\src\\データ\n"
            "  2  DIR=C:\\src\\Mail\n");

  // Numbers count folder lines only, as the listing above shows, so 1 is C:\src\データ even with the
  // CMT line before it.
  EXPECT_EQ(cli_.Run({"list", "remove", "1"}).exitCode, 0);
  EXPECT_EQ(ListFile(), Cp932("CMT=写真と手紙\r\nDIR=C:\\src\\Mail\r\n"));
  EXPECT_EQ(cli_.Run({"list", "comment", ""}).exitCode, 0);
  // An empty comment removes the CMT line. What remains is plain ASCII, so the raw bytes compare
  // without Cp932.
  EXPECT_EQ(ListFile(), "DIR=C:\\src\\Mail\r\n");
  // The edits' lock is gone with them: the medium holds the list alone.
  EXPECT_FALSE(std::filesystem::exists(cli_.Host('e', "Muravelt.txt.lck")));
}

// Folder lines a run takes for no folder: an empty one, and a path in the
// host's form (a list written by hand) with the drive path it means.
TEST_F(ListCommands, FolderLinesThatNameNoDrivePathAreSaidToBeSo) {
#ifdef _WIN32
  // Under Wine the host form is the drive path written with forward slashes.
  const std::string hostForm = "C:/src/Mail";
  const std::string elsewhere = "(list paths are drive paths, such as C:\\Photos)";
#else
  const std::string hostForm = cli_.Host('c', "src/Mail");
  const std::string elsewhere =
      "(list paths are drive paths, such as C:\\Photos; this folder is on no drive of the "
      "drive table (muravelt-cli drives))";
#endif
  // Four folder lines: a good one, an empty one, a host-form path to the same folder, and a path
  // no drive leads to.
  WriteHostFile(cli_.Host('e', "Muravelt.txt"),
                "DIR=C:\\src\\Mail\r\nDIR=\r\nDIR=" + hostForm + "\r\nDIR=/nowhere/Photos\r\n");
  const ProcessResult shown = cli_.Run({"list"});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  const std::vector<std::string> lines = Lines(shown.out);
  // The first two output lines come before the folder lines, so the comparison below starts at
  // begin() + 2.
  ASSERT_EQ(lines.size(), 6u) << shown.out;
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            (std::vector<std::string>{
                "  1  DIR=C:\\src\\Mail",
                "  2  DIR=  (an empty folder line: it names no folder; list remove 2 takes it out)",
                "  3  DIR=" + hostForm +
                    "  (list paths are drive paths, such as C:\\Photos: this folder is "
                    "C:\\src\\Mail)",
                "  4  DIR=/nowhere/Photos  " + elsewhere}));
}

TEST_F(ListCommands, KeepsLinesTheRunIgnores) {
  // The comment, the ";" line and a folder that no longer exists all stay byte for byte; add only
  // appends its line.
  WriteHostFile(cli_.Host('e', "Muravelt.txt"), "CMT=x\r\n; old\r\nDIR=C:\\gone\r\n");
  EXPECT_EQ(cli_.Run({"list", "add", "C:\\src\\Mail"}).exitCode, 0);
  EXPECT_EQ(ListFile(), "CMT=x\r\n; old\r\nDIR=C:\\gone\r\nDIR=C:\\src\\Mail\r\n");
}

// A NUL byte ends neither the list nor its line: it is shown, kept by
// every edit, and its line is no folder of the run.
TEST_F(ListCommands, ALineWithANulByteIsKeptShownAndPassedOver) {
  WriteHostFile(cli_.Host('c', "src/Mail/m.txt"), "m");
  WriteHostFile(cli_.Host('c', "src/データ/d.txt"), "d");
  // The explicit length 18 keeps the embedded NUL, which would otherwise end the literal. That is
  // 15 bytes of folder line, then the NUL, then "\r\n".
  const std::string held = std::string("DIR=C:\\src\\Mail\0\r\n", 18) +
                           Cp932("DIR=C:\\src\\データ\r\n");
  WriteHostFile(cli_.Host('e', "Muravelt.txt"), held);

  const ProcessResult shown = cli_.Run({"list"});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  // The NUL is shown as <NUL>, and the next line is still numbered 2, so the NUL ended no line.
  EXPECT_NE(shown.out.find("  1  DIR=C:\\src\\Mail<NUL>\n  2  DIR=C:\\src\\データ\n"),
            std::string::npos)
      << shown.out;

  ASSERT_EQ(cli_.Run({"list", "comment", "x"}).exitCode, 0);
  // The comment edit puts its line first and keeps the earlier bytes unchanged, the NUL included.
  EXPECT_EQ(ListFile(), "CMT=x\r\n" + held);
  const ProcessResult run = cli_.Run({"backup"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("C:\\src\\データ << Dir >>"), std::string::npos) << run.out;
  // There is no "Mail" anywhere in the report and no e:\Mail folder: the NUL line was passed over,
  // while データ was backed up.
  EXPECT_EQ(run.out.find("Mail"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(cli_.Host('e', "Mail")));

  ASSERT_EQ(cli_.Run({"list", "add", "C:\\src\\Mail"}).exitCode, 0);
  // The add appends a fresh line instead of treating the NUL line as the same folder.
  EXPECT_EQ(ListFile(), "CMT=x\r\n" + held + "DIR=C:\\src\\Mail\r\n");
}

TEST_F(ListCommands, ShowingAMediumWithoutAListIsNothingToDo) {
  const ProcessResult result = cli_.Run({"list"});
  // The status is 5, the same status the drive test expects when no drive is stored, and the
  // message points to "list add".
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_NE(result.err.find("list add"), std::string::npos) << result.err;
}

// A folder that no drive leads to.
#ifdef _WIN32
constexpr const char* kOffDrive = "\\\\server\\share";
#else
// /proc exists but lies outside every folder in the drive table.
constexpr const char* kOffDrive = "/proc";
#endif

struct BadEdit {
  std::vector<std::string> args;
  std::string named;  // what the message must name
  // Lets gtest show a failing case by its arguments.
  friend void PrintTo(const BadEdit& edit, std::ostream* os) {
    for (const std::string& arg : edit.args) *os << arg << ' ';
  }
};

class ListEditError : public ListCommands,
                      public testing::WithParamInterface<BadEdit> {};

// Each case writes a known list first. It then expects status 2, a message naming the bad part,
// and the same list bytes after the run.
TEST_P(ListEditError, IsAUsageErrorThatChangesNothing) {
  const std::string before = Cp932("DIR=C:\\src\\Mail\r\nDIR=C:\\src\\データ\r\n");
  WriteHostFile(cli_.Host('e', "Muravelt.txt"), before);
  std::vector<std::string> args{"list"};
  for (const std::string& arg : GetParam().args)
    args.push_back(arg == "<file>" ? cli_.Host('c', "src/file.txt") : arg);
  WriteHostFile(cli_.Host('c', "src/file.txt"), "x");

  const ProcessResult result = cli_.Run(args);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
  EXPECT_EQ(ListFile(), before);
}

// The cases cover a path that does not exist, a plain file, a drive-relative C:src, a folder on no
// drive, and a missing or extra argument. They also cover a comment with a line break, a comment
// in characters the list cannot hold, line numbers that are out of range or malformed, and an
// unknown subcommand.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ListEditError,
    testing::Values(BadEdit{{"add", "C:\\src\\none"}, "'C:\\src\\none' is not a folder"},
                    BadEdit{{"add", "<file>"}, "file.txt' is not a folder"},
                    BadEdit{{"add", "C:src"}, "'C:src'"},
                    BadEdit{{"add", kOffDrive}, std::string("'") + kOffDrive + "' is on no drive"},
                    BadEdit{{"add"}, "list add FOLDER"},
                    BadEdit{{"add", "C:\\src", "C:\\x"}, "'C:\\x'"},
                    // A line end would smuggle lines into the file.
                    BadEdit{{"comment", "a\r\nDIR=C:\\src"}, "control character"},
                    BadEdit{{"comment", "\u00e9t\u00e9"}, "'\u00e9t\u00e9'"},
                    BadEdit{{"remove", "0"}, "'0' is not a line"},
                    BadEdit{{"remove", "3"}, "'3' is not a line of the list (it has 2 lines)"},
                    BadEdit{{"remove", "1x"}, "'1x'"},
                    BadEdit{{"sort"}, "'sort'"}));

// "drive" is never run here. The add fails with status 5, and no list appears in c:'s folder.
TEST(ListWithoutDrive, TellsHowToChooseTheDrive) {
  CliSandbox cli;
  MakeHostDirs(cli.Host('c', "src"));
  const ProcessResult result = cli.Run({"list", "add", "C:\\src"});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_NE(result.err.find("muravelt-cli drive e:"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(cli.Host('c', "Muravelt.txt")));
}

// Six processes add different folders at the same time. Every line must survive, so no edit may
// lose another one's line.
TEST_F(ListCommands, AddsRunningAtOnceKeepEveryLine) {
  constexpr int kCopies = 6;
  for (int i = 0; i < kCopies; ++i) MakeHostDirs(cli_.Host('c', "src/Mail" + std::to_string(i)));
  std::vector<ProcessResult> results(kCopies);
  {
    std::vector<std::thread> copies;
    for (int i = 0; i < kCopies; ++i)
      copies.emplace_back([&, i] {
        // Each thread writes only results[i]. The vector is sized before the threads start, so no
        // element moves while they run.
        results[i] = cli_.Run({"list", "add", "C:\\src\\Mail" + std::to_string(i)});
      });
    for (std::thread& copy : copies) copy.join();
  }
  for (const ProcessResult& result : results) EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string list = ListFile();
  // Only the presence of each line is checked, not their order, since the processes can finish in
  // any order.
  for (int i = 0; i < kCopies; ++i)
    EXPECT_NE(list.find("DIR=C:\\src\\Mail" + std::to_string(i) + "\r\n"), std::string::npos)
        << i << ": " << list;
}

}  // namespace
}  // namespace cli_test
