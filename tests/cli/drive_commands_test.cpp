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
  EXPECT_EQ(result.out,
            "c: [c]  fixed\n"
            "e:  removable\n"
            "f: [アa disk]  ram\n"
            "n: " + share + "  network\n"
            "r: [cdrom]  cdrom\n");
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
  EXPECT_EQ(result.out,
            "c: []  fixed\n"
            "e:  removable\n"
            "h: [data]  fixed\n"
            "m: [アa disk]  ram\n"
            "n:  network\n"
            "r: [cdrom]  cdrom\n"
            "z: []  fixed\n");
}

// A letter made during a run: Wine gives it the kind of its file system.
TEST(DrivesCommand, ALetterMadeLaterIsAFixedDriveWithoutALabel) {
  CliSandbox cli;
  cli.Map('k', platform::DriveKind::Fixed);
  const ProcessResult result = cli.Run({"drives"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("h: [data]  fixed\nk: []  fixed\nm: "), std::string::npos)
      << result.out;
}
#endif

}  // namespace
}  // namespace cli_test
