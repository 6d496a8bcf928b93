// Whether a medium's list may run by itself (watch), through the
// commands: this PC's own edits and runs trust it, an edit made elsewhere
// does not, and trust and untrust set it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_sandbox.h"
#include "text_forms.h"

namespace cli_test {
namespace {

using testing_support::WriteHostFile;

// The first word of the second line of "list", when the medium's list is trusted on this PC and
// when it is not; TrustShown is compared against these.
const std::string kTrusted = "信頼：あり";
const std::string kNotTrusted = "信頼：なし";

class TrustCommands : public testing::Test {
 protected:
  // The trust line of "list".
  std::string TrustShown() const {
    // Each call runs "list" afresh in the same sandbox, so it sees whatever earlier runs and
    // direct file writes left behind. Fewer than two lines gives "", and a line with no space
    // comes back whole because find gives npos.
    const ProcessResult shown = cli_.Run({"list"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    const std::vector<std::string> lines = Lines(shown.out);
    return lines.size() < 2 ? "" : lines[1].substr(0, lines[1].find(' '));
  }

  CliSandbox cli_;
};

// The sandbox keeps its state between runs: choosing the drive, then adding the folder and setting
// the comment from this PC, each leave the list trusted.
TEST_F(TrustCommands, FollowTheEditsOfThisPcButNotThoseMadeElsewhere) {
  testing_support::MakeHostDirs(cli_.Host('c', "src/Data"));
  ASSERT_EQ(cli_.Run({"drive", "e:"}).exitCode, 0);
  ASSERT_EQ(cli_.Run({"list", "add", "C:\\src\\Data"}).exitCode, 0);
  EXPECT_EQ(TrustShown(), kTrusted);
  ASSERT_EQ(cli_.Run({"list", "comment", "写真"}).exitCode, 0);
  EXPECT_EQ(TrustShown(), kTrusted);

  // Another PC adds a folder of its own.
  WriteHostFile(cli_.Host('e', "Muravelt.txt"),
                testing_support::Cp932("CMT=写真\r\nDIR=C:\\src\\Data\r\nDIR=C:\\Users\r\n"));
  // Writing Muravelt.txt on the medium directly, with a DIR this PC did not add, counts as an edit
  // made elsewhere.
  EXPECT_EQ(TrustShown(), kNotTrusted);
  // Only another comment: it copies nothing else.
  ASSERT_EQ(cli_.Run({"trust"}).exitCode, 0);
  // After trust, a file that differs only in its CMT line still shows as trusted: a changed
  // comment alone does not take the trust away.
  WriteHostFile(cli_.Host('e', "Muravelt.txt"),
                testing_support::Cp932("CMT=別の\r\nDIR=C:\\src\\Data\r\nDIR=C:\\Users\r\n"));
  EXPECT_EQ(TrustShown(), kTrusted);

  const ProcessResult untrusted = cli_.Run({"untrust"});
  EXPECT_EQ(untrusted.exitCode, 0);
  EXPECT_NE(untrusted.out.find("untrusted"), std::string::npos) << untrusted.out;
  EXPECT_EQ(TrustShown(), kNotTrusted);
  // A second untrust still exits 0 and says the list was not trusted, rather than failing.
  const ProcessResult again = cli_.Run({"untrust"});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.out.find("was not trusted"), std::string::npos) << again.out;
}

// A list edited elsewhere, which names a folder this PC does not have too.
class UntrustedBackup : public TrustCommands {
 protected:
  // The source holds one file to copy, and the list on the medium stays untrusted with a second
  // folder the host lacks, so the refusal must mark that folder as not on this PC.
  void SetUp() override {
    WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha");
    cli_.PrepareMedium("CMT=写真\r\nDIR=C:\\src\\Data\r\nDIR=C:\\Users\\鍵\r\n",
                       /*trusted=*/false);
  }

  // Nothing was copied, logged or trusted.
  void ExpectNothingDone() {
    EXPECT_FALSE(std::filesystem::exists(cli_.Host('e', "Data"))) << "a copy was made";
    EXPECT_FALSE(std::filesystem::exists(cli_.ExeFile("Muravelt.log"))) << "a run was logged";
    EXPECT_EQ(TrustShown(), kNotTrusted);
  }
};

// A timer or a script: nobody is there to see the folders.
TEST_F(UntrustedBackup, WithoutATerminalIsNotRunAndNamesTheFoldersAndTheWayToTrustIt) {
  // The plain and the --quiet backup are refused alike without a terminal: status 10, nothing on
  // standard output, and the folders and the way to trust them on standard error; --quiet does not
  // hide this.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"backup"}, {"backup", "--quiet"}}) {
    SCOPED_TRACE(args.back());
    const ProcessResult refused = cli_.Run(args);
    EXPECT_EQ(refused.exitCode, 10) << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(Lines(refused.err),
              (std::vector<std::string>{
                  "muravelt-cli: the list of e: is not trusted on this PC, so it was not run; "
                  "it would back up:",
                  "  C:\\src\\Data",
                  "  C:\\Users\\鍵  (not on this PC)",
                  "muravelt-cli: if these are the folders you want on this medium, trust the "
                  "list with muravelt-cli trust, or run it once with muravelt-cli backup "
                  "--trust, which trusts it too"}));
    ExpectNothingDone();
  }
  // --dry-run together with --trust is a usage error, status 2.
  const ProcessResult both = cli_.Run({"backup", "--dry-run", "--trust"});
  EXPECT_EQ(both.exitCode, 2) << both.err;
}

TEST_F(UntrustedBackup, WithTrustRunsAndTrustsTheList) {
  const ProcessResult first = cli_.Run({"backup", "--trust"});
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.out.find("   a.txt ★"), std::string::npos) << first.out;
  EXPECT_NE(first.err.find("the list of e: is trusted now"), std::string::npos) << first.err;
  EXPECT_EQ(TrustShown(), kTrusted);
  // Trusted, it runs from a script as it is.
  const ProcessResult second = cli_.Run({"backup"});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.err.find("trust"), std::string::npos) << second.err;
}

#ifndef _WIN32
// On a terminal the folders are shown and the user decides; no by default.
TEST_F(UntrustedBackup, OnATerminalAsksAndRunsOnlyOnYes) {
  struct Case {
    const char* typed;
    bool runs;
  };
  // "\x04": the end of input (Ctrl-D).
  const Case cases[] = {{"\n", false}, {"n\n", false}, {"yes please\n", false},
                        {"\x04", false}, {" Y \n", true}};
  // Only " Y \n" runs, so surrounding blanks are ignored and case does not matter. An empty line,
  // "n", extra words and the end of input all count as no: status 10, with nothing copied, logged
  // or trusted.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.typed)));
    const ProcessResult asked =
        cli_.Run({"backup"}, {.stdinOnTerminal = true, .typed = c.typed});
    EXPECT_NE(asked.err.find("the list of e: is not trusted on this PC; it backs up these "
                             "folders:\n  C:\\src\\Data\n  C:\\Users\\鍵  (not on this PC)\n"
                             "Back them up onto the medium, and trust the list from now on? "
                             "[y/N] "),
              std::string::npos)
        << asked.err;
    if (!c.runs) {
      EXPECT_EQ(asked.exitCode, 10) << asked.err;
      EXPECT_NE(asked.err.find("muravelt-cli: nothing was copied; if these are the folders"),
                std::string::npos)
          << asked.err;
      ExpectNothingDone();
      continue;
    }
    EXPECT_EQ(asked.exitCode, 0) << asked.err;
    EXPECT_NE(asked.out.find("   a.txt ★"), std::string::npos) << asked.out;
    EXPECT_EQ(TrustShown(), kTrusted);
  }
}
#endif

TEST_F(TrustCommands, NeedADriveAndAListAndTakeNoArguments) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  };
  const Case before[] = {
      {{"trust"}, 5, "no backup drive chosen yet"},
      {{"untrust"}, 5, "no backup drive chosen yet"},
      {{"trust", "e:"}, 2, "trust: unexpected argument 'e:'"},
      {{"untrust", "x"}, 2, "untrust: unexpected argument 'x'"},
  };
  // Before a drive is chosen, trust and untrust fail with status 5, yet an extra argument is
  // caught first with status 2. Once a drive is set, a medium without a list still gives status 5.
  for (const Case& c : before) {
    const ProcessResult result = cli_.Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0];
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  }
  ASSERT_EQ(cli_.Run({"drive", "e:"}).exitCode, 0);
  const ProcessResult noList = cli_.Run({"trust"});
  EXPECT_EQ(noList.exitCode, 5);
}

}  // namespace
}  // namespace cli_test
