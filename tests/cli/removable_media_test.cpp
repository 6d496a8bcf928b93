// muravelt-cli onto the file systems of real removable media (exFAT and
// NTFS through their FUSE drivers, ext4), each an image mounted on e: in a
// private namespace: a second backup copies nothing, verify finds every
// copy, and NTFS's copies carry their attributes in its own form; names
// that only ext4 of them holds are backed up there alone.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "case_twins.h"
#include "cli_sandbox.h"
#include "private_mounts.h"

namespace cli_test {
namespace {

using testing_support::ImageKind;
using testing_support::SetHostMTime;
using testing_support::WriteHostFile;

unsigned NtfsAttributes(const std::string& host) {
  unsigned char value[4] = {};
  if (::getxattr(host.c_str(), "system.ntfs_attrib_be", value, 4) != 4) return 0;
  return value[3];
}

class MediaBackup : public ::testing::TestWithParam<ImageKind> {};

TEST_P(MediaBackup, ASecondRunCopiesNothingAndVerifyFindsEveryCopy) {
  if (!testing_support::RunInPrivateMounts()) return;
  const ImageKind kind = GetParam();
  std::string missing;
  if (!testing_support::ImageToolsPresent(kind, &missing)) GTEST_SKIP() << missing;
  CliSandbox cli;
  const std::string image = cli.Root() + "/stick.img";
  ASSERT_EQ(testing_support::FormatImage(kind, image, "STICK"), "");
  ASSERT_EQ(testing_support::MountImage(kind, image, cli.Host('e')), "");

  // Odd seconds, both seasons, a read-only and a hidden source.
  WriteHostFile(cli.Host('c', "src/Data/a.txt"), "alpha");
  SetHostMTime(cli.Host('c', "src/Data/a.txt"), {2004, 7, 20, 9, 0, 3});
  WriteHostFile(cli.Host('c', "src/Data/Sub/b.txt"), "bravo");
  SetHostMTime(cli.Host('c', "src/Data/Sub/b.txt"), {2004, 1, 21, 10, 0, 59});
  WriteHostFile(cli.Host('c', "src/Data/ro.txt"), "read only");
  CliSandbox::MakeReadOnly(cli.Host('c', "src/Data/ro.txt"));
  const std::string hidden = cli.Host('c', "src/Data/h.txt");
  WriteHostFile(hidden, "hidden");
  const bool sourceHidden = ::setxattr(hidden.c_str(), "user.DOSATTRIB", "0x2", 3, 0) == 0;
  cli.PrepareMedium("DIR=C:\\src\\Data\r\n");

  const ProcessResult first = cli.Run({"backup"});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  EXPECT_NE(first.out.find("a.txt ★2004-07-20 09:00:02"), std::string::npos) << first.out;
  const ProcessResult second = cli.Run({"backup"});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out.find("★"), std::string::npos) << second.out;
  const ProcessResult verify = cli.Run({"verify"});
  EXPECT_EQ(verify.exitCode, 0) << verify.out << verify.err;

  if (kind == ImageKind::Ntfs) {
    EXPECT_EQ(NtfsAttributes(cli.Host('e', "Data/ro.txt")) & 0x27, 0x21u);
    if (sourceHidden) {
      EXPECT_EQ(NtfsAttributes(cli.Host('e', "Data/h.txt")) & 0x27, 0x22u);
    }
  }
  ASSERT_EQ(testing_support::Unmount(cli.Host('e')), "");
}

// Linux names with what no Windows name holds: FAT, exFAT and NTFS cannot
// hold them (exFAT's driver refuses them, NTFS's would make names Windows
// cannot open), ext4 holds them as they are.
TEST_P(MediaBackup, NamesNoWindowsNameHoldsOnlyWhereTheMediumHoldsThem) {
  if (!testing_support::RunInPrivateMounts()) return;
  const ImageKind kind = GetParam();
  std::string missing;
  if (!testing_support::ImageToolsPresent(kind, &missing)) GTEST_SKIP() << missing;
  CliSandbox cli;
  const std::string image = cli.Root() + "/stick.img";
  ASSERT_EQ(testing_support::FormatImage(kind, image, "STICK"), "");
  ASSERT_EQ(testing_support::MountImage(kind, image, cli.Host('e')), "");
  for (const char* name : {"a:b.txt", "tab\tx.txt", "latin\xe9.txt", "café.txt", "q?/in.txt"})
    WriteHostFile(cli.Host('c', std::string("src/Data/") + name), name);
  cli.PrepareMedium("DIR=C:\\src\\Data\r\n");

  // The dry run counts only what a backup would copy.
  const bool holdsAny = kind == ImageKind::Ext4;
  const ProcessResult dry = cli.Run({"backup", "--dry-run"});
  EXPECT_NE(dry.out.find(holdsAny ? "5 files" : "1 file,"), std::string::npos) << dry.out;
  const ProcessResult backup = cli.Run({"backup"});
  const ProcessResult again = cli.Run({"backup"});
  const ProcessResult verify = cli.Run({"verify", "--content"});
  const std::string notHeld = " ×コピー先で使えない名前";
  for (const char* form : {"a〓U+003A〓b.txt", "latin〓0xE9〓.txt", "q〓U+003F〓", "tab〓U+0009〓x.txt"}) {
    const std::string line = std::string("   ") + form + notHeld;
    EXPECT_EQ(backup.out.find(line) == std::string::npos, holdsAny) << backup.out;
    EXPECT_EQ(verify.out.find(line) == std::string::npos, holdsAny) << verify.out;
  }
  EXPECT_EQ(backup.exitCode, holdsAny ? 0 : 6) << backup.out << backup.err;
  EXPECT_EQ(again.out.find("★"), std::string::npos) << again.out;
  EXPECT_EQ(verify.exitCode, holdsAny ? 0 : 6) << verify.out << verify.err;
  EXPECT_NE(backup.out.find("   caf〓U+00E9〓.txt ★"), std::string::npos) << backup.out;
  EXPECT_EQ(testing_support::ReadHostFile(cli.Host('e', "Data/café.txt")), "café.txt");
  if (holdsAny) {
    EXPECT_EQ(testing_support::ReadHostFile(cli.Host('e', "Data/a:b.txt")), "a:b.txt");
    EXPECT_EQ(testing_support::ReadHostFile(cli.Host('e', "Data/latin\xe9.txt")), "latin\xe9.txt");
    EXPECT_EQ(testing_support::ReadHostFile(cli.Host('e', "Data/q?/in.txt")), "q?/in.txt");
  }
  ASSERT_EQ(testing_support::Unmount(cli.Host('e')), "");
}

// Names that differ only in case: the medium holds one of each pair,
// the run says which and why, the next run chooses the same. exFAT folds
// them itself, each refused name finding the copy of the first; the names
// it holds apart keep copies of their own.
TEST_P(MediaBackup, OfNamesWindowsHoldsAsOneTheFirstIsBackedUpEveryRun) {
  if (!testing_support::RunInPrivateMounts()) return;
  const ImageKind kind = GetParam();
  std::string missing;
  if (!testing_support::ImageToolsPresent(kind, &missing)) GTEST_SKIP() << missing;
  CliSandbox cli;
  const std::string image = cli.Root() + "/stick.img";
  ASSERT_EQ(testing_support::FormatImage(kind, image, "STICK"), "");
  ASSERT_EQ(testing_support::MountImage(kind, image, cli.Host('e')), "");
  WriteCaseTwins(cli, 'c', "src/Data");
  cli.PrepareMedium("DIR=C:\\src\\Data\r\n");

  const ProcessResult first = cli.Run({"backup"});
  const ProcessResult second = cli.Run({"backup"});
  EXPECT_EQ(first.exitCode, 6) << first.out << first.err;
  const std::vector<std::string> lines = Lines(first.out);
  ASSERT_GE(lines.size(), 2u) << first.out;
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            CaseTwinLines("C:\\src\\Data << Dir >>", true));
  EXPECT_EQ(second.exitCode, 6) << second.out << second.err;
  const std::vector<std::string> again = Lines(second.out);
  ASSERT_GE(again.size(), 2u) << second.out;
  EXPECT_EQ(std::vector<std::string>(again.begin() + 2, again.end()),
            CaseTwinLines("C:\\src\\Data << Dir >>", false));

  const char* firstOfPair = nullptr;
  for (const CaseTwin& t : kCaseTwins) {
    const std::string copy = cli.Host('e', std::string("Data/") + t.host);
    if (t.backedUp) {
      firstOfPair = t.host;
      EXPECT_EQ(testing_support::ReadHostFile(copy), t.host);
    } else if (kind == ImageKind::Exfat) {
      EXPECT_EQ(testing_support::ReadHostFile(copy), firstOfPair) << t.host;
    } else {
      EXPECT_NE(::access(copy.c_str(), F_OK), 0) << t.host;
    }
  }
  ASSERT_EQ(testing_support::Unmount(cli.Host('e')), "");
}

// exFAT keeps no read-only mark: a note. Quiet prints only such lines
// and those of entries not backed up; the log gets the whole report.
TEST(QuietBackup, PrintsOnlyCrossLinesAndNotesAndLogsTheWholeReport) {
  if (!testing_support::RunInPrivateMounts()) return;
  std::string missing;
  if (!testing_support::ImageToolsPresent(ImageKind::Exfat, &missing)) GTEST_SKIP() << missing;
  CliSandbox cli;
  const std::string image = cli.Root() + "/stick.img";
  ASSERT_EQ(testing_support::FormatImage(ImageKind::Exfat, image, "STICK"), "");
  ASSERT_EQ(testing_support::MountImage(ImageKind::Exfat, image, cli.Host('e')), "");
  WriteHostFile(cli.Host('c', "src/Data/a.txt"), "alpha");
  WriteHostFile(cli.Host('c', "src/Data/Sub/ro.txt"), "read only");
  CliSandbox::MakeReadOnly(cli.Host('c', "src/Data/Sub/ro.txt"));
  WriteHostFile(cli.Host('c', "src/Data/Sub/~mvcopy.tmp"), "x");
  cli.PrepareMedium("DIR=C:\\src\\Data\r\n");
  ASSERT_EQ(cli.Run({"trust"}).exitCode, 0);

  const ProcessResult quiet = cli.Run({"backup", "--quiet"});
  EXPECT_EQ(quiet.exitCode, 6) << quiet.out << quiet.err;
  EXPECT_EQ(Lines(quiet.out),
            (std::vector<std::string>{"     ro.txt ※メディアが保てない属性: 読取専用",
                                      "     ~mvcopy.tmp ×一時ファイルの名前"}));
  // Standard output is no terminal: the cross line goes to standard error too.
  EXPECT_EQ(Lines(quiet.err), (std::vector<std::string>{"~mvcopy.tmp ×一時ファイルの名前"}));
  const std::vector<std::string> log = Lines(cli.Run({"log", "--last", "1"}).out);
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 6, log.end()),
            (std::vector<std::string>{"C:\\src\\Data << Dir >>", log[log.size() - 5],
                                      "   Sub << Dir >>", log[log.size() - 3],
                                      "     ro.txt ※メディアが保てない属性: 読取専用",
                                      "     ~mvcopy.tmp ×一時ファイルの名前"}));
  EXPECT_TRUE(log[log.size() - 5].starts_with("   a.txt ★")) << log[log.size() - 5];
  EXPECT_TRUE(log[log.size() - 3].starts_with("     ro.txt ★")) << log[log.size() - 3];
  ASSERT_EQ(testing_support::Unmount(cli.Host('e')), "");
}

std::string KindName(const ::testing::TestParamInfo<ImageKind>& kind) {
  return testing_support::NameOf(kind.param);
}

INSTANTIATE_TEST_SUITE_P(Images, MediaBackup,
                         ::testing::Values(ImageKind::Exfat, ImageKind::Ntfs, ImageKind::Ext4),
                         KindName);

}  // namespace
}  // namespace cli_test
