// "drive" and "drives" through the executable.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_sandbox.h"

namespace cli_test {
namespace {

using testing_support::ReadHostFile;

TEST(DriveCommand, WithoutSettingsTellsHowToChooseAndStoresAsTheDialogDoes) {
  CliSandbox cli;
  const ProcessResult none = cli.Run({"drive"});
  EXPECT_EQ(none.exitCode, 5);
  EXPECT_NE(none.err.find("muravelt-cli drive e:"), std::string::npos) << none.err;
  EXPECT_FALSE(std::filesystem::exists(cli.ExeFile("muravelt.pm")));

  EXPECT_EQ(cli.Run({"drive", "E:"}).exitCode, 0);
  EXPECT_EQ(ReadHostFile(cli.ExeFile("muravelt.pm")),
            std::string("\x02\x65\x3A\x00\x00\x00\x00\x00", 8));
  const ProcessResult shown = cli.Run({"drive"});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.out, "e:\n");
}

TEST(DriveCommand, KeepsTheRecordBytesThatAShorterTextLeaves) {
  CliSandbox cli;
  testing_support::WriteHostFile(cli.ExeFile("muravelt.pm"),
                                 std::string("\x04" "abcdefg", 8));
  EXPECT_EQ(cli.Run({"drive", "e:"}).exitCode, 0);
  EXPECT_EQ(ReadHostFile(cli.ExeFile("muravelt.pm")), std::string("\x02" "e:cdefg", 8));
}

class DriveArgumentError : public testing::TestWithParam<const char*> {};

TEST_P(DriveArgumentError, IsAUsageErrorNamingItAndStoresNothing) {
  CliSandbox cli;
  const ProcessResult result = cli.Run({"drive", GetParam()});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find(std::string("'") + GetParam() + "'"), std::string::npos)
      << result.err;
  EXPECT_FALSE(std::filesystem::exists(cli.ExeFile("muravelt.pm")));
}

INSTANTIATE_TEST_SUITE_P(Shapes, DriveArgumentError,
                         testing::Values("e", "ee:", "1:", ":", "e:\\", "ｅ:",
                                         // a letter the drive table lacks
                                         "q:"));

#ifndef _WIN32
// The kinds and labels of a drives.conf.
TEST(DrivesCommand, ShowsEachDriveAsTheDriveListDoes) {
  CliSandbox cli;
  // The label of a mapped drive is its folder's name; "アA" has a second
  // byte that looks like a capital letter.
  cli.Map('f', platform::DriveKind::Ram, cli.Host('f', "アA Disk"));
  const std::string share = cli.Map('n', platform::DriveKind::Network);
  cli.Map('r', platform::DriveKind::CdRom, cli.Host('r', "CDROM"));

  const ProcessResult result = cli.Run({"drives"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Then the label and the folder, which tell media apart.
  EXPECT_EQ(result.out,
            "c: [c]  fixed  c  " + cli.Host('c') + "\n"
            "e:  removable  e  " + cli.Host('e') + "\n"
            "f: [アa disk]  ram  アA Disk  " + cli.Host('f', "アA Disk") + "\n"
            "n: " + share + "  network  n  " + share + "\n"
            "r: [cdrom]  cdrom  CDROM  " + cli.Host('r', "CDROM") + "\n");
}
#else
// The letters scripts/test-windows.sh makes, with the kinds and labels
// Wine's mount manager gives them; c: and z: are Wine's own, without a
// label. The label of m:, "アA Disk", has a second byte that looks like a
// capital letter.
TEST(DrivesCommand, ShowsEachDriveAsTheDriveListDoes) {
  CliSandbox cli;
  const ProcessResult result = cli.Run({"drives"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Then the label and the root, which tell media apart.
  EXPECT_EQ(result.out,
            "c: []  fixed  C:\\\n"
            "e:  removable  E:\\\n"
            "h: [data]  fixed  DATA  H:\\\n"
            "m: [アa disk]  ram  アA Disk  M:\\\n"
            "n:  network  N:\\\n"
            "r: [cdrom]  cdrom  CDROM  R:\\\n"
            "z: []  fixed  Z:\\\n");
}

// A letter made during a run: Wine gives it the kind of its file system.
TEST(DrivesCommand, ALetterMadeLaterIsAFixedDriveWithoutALabel) {
  CliSandbox cli;
  cli.Map('k', platform::DriveKind::Fixed);
  const ProcessResult result = cli.Run({"drives"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("h: [data]  fixed  DATA  H:\\\nk: []  fixed  K:\\\nm: "),
            std::string::npos)
      << result.out;
}
#endif

}  // namespace
}  // namespace cli_test
