// Whether a medium's list may run by itself (watch), through the
// commands: this PC's own edits and runs trust it, an edit made elsewhere
// does not, and trust and untrust set it.
#include <gtest/gtest.h>

#include <string>

#include "cli_sandbox.h"
#include "text_forms.h"

namespace cli_test {
namespace {

using testing_support::WriteHostFile;

const std::string kTrusted = "信頼：あり";
const std::string kNotTrusted = "信頼：なし";

class TrustCommands : public testing::Test {
 protected:
  // The trust line of "list".
  std::string TrustShown() const {
    const ProcessResult shown = cli_.Run({"list"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    const std::vector<std::string> lines = Lines(shown.out);
    return lines.size() < 2 ? "" : lines[1].substr(0, lines[1].find(' '));
  }

  CliSandbox cli_;
};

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
  EXPECT_EQ(TrustShown(), kNotTrusted);
  // Only another comment: it copies nothing else.
  ASSERT_EQ(cli_.Run({"trust"}).exitCode, 0);
  WriteHostFile(cli_.Host('e', "Muravelt.txt"),
                testing_support::Cp932("CMT=別の\r\nDIR=C:\\src\\Data\r\nDIR=C:\\Users\r\n"));
  EXPECT_EQ(TrustShown(), kTrusted);

  const ProcessResult untrusted = cli_.Run({"untrust"});
  EXPECT_EQ(untrusted.exitCode, 0);
  EXPECT_NE(untrusted.out.find("untrusted"), std::string::npos) << untrusted.out;
  EXPECT_EQ(TrustShown(), kNotTrusted);
  const ProcessResult again = cli_.Run({"untrust"});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.out.find("was not trusted"), std::string::npos) << again.out;
}

TEST_F(TrustCommands, ABackupRunsAnUntrustedListSaysSoAndTrustsIt) {
  WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha");
  cli_.PrepareMedium("DIR=C:\\src\\Data\r\n");
  const ProcessResult first = cli_.Run({"backup"});
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.out.find("   a.txt ★"), std::string::npos) << first.out;
  EXPECT_NE(first.err.find("the list of e: is not trusted yet"), std::string::npos) << first.err;
  EXPECT_EQ(TrustShown(), kTrusted);
  const ProcessResult second = cli_.Run({"backup"});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.err.find("not trusted"), std::string::npos) << second.err;
}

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
