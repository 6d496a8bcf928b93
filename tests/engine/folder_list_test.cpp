/*
 * Checks how the folder list file on drive e is loaded into and saved from the global FolderList.
 * It covers which first line counts as the comment, how a comment survives a save and a load, and
 * what a missing, unreadable or unwritable list does. The fixture fills FolderList first, so each
 * test sees what a load keeps or replaces.
 */
#include <gtest/gtest.h>

#include <optional>

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "scoped_env.h"
#include "temp_drives.h"

namespace {

using engine::FolderList;
using Lines = std::vector<std::string>;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

class FolderListTest : public ::testing::Test {
 protected:
  FolderListTest() {
    drives_.Map('e');
    filesub::SetBackupDrive("e:");
    FolderList.Lines.SetText("DIR=C:\\Before\r\n");
    FolderList.Comment = "before";
  }
  std::string ListFile() const { return drives_.Host('e', "Muravelt.txt"); }
  static bool Load() {
    return engine::LoadFolderList(platform::Env::Default(), filesub::BackupDrive.Text(),
                                  FolderList);
  }
  static void Save() { engine::SaveFolderList(filesub::BackupDrive.Text(), FolderList); }
  testing_support::TempDrives drives_;
};

TEST_F(FolderListTest, TakesTheCommentFromTheFirstLineOnly) {
  // Mixes \r\n, \n and bare \r endings, and each one splits a line. Only a CMT first line becomes
  // the comment, cut at ";" and trimmed; a later CMT line stays an ordinary line.
  WriteHostFile(ListFile(), "CMT=Photos ; old\r\nDIR=C:\\A\nCMT=second\rx=y");
  EXPECT_EQ(engine::FolderListPath(filesub::BackupDrive.Text()), "e:\\Muravelt.txt");
  ASSERT_TRUE(Load());
  EXPECT_EQ(FolderList.Comment, "Photos");
  EXPECT_EQ(FolderList.Lines.Lines(), (Lines{"DIR=C:\\A", "CMT=second", "x=y"}));

  Save();
  EXPECT_EQ(ReadHostFile(ListFile()), "CMT=Photos\r\nDIR=C:\\A\r\nCMT=second\r\nx=y\r\n");
  // Save puts the comment back into Lines itself, as its first line.
  EXPECT_EQ(FolderList.Lines.Get(0), "CMT=Photos");  // the saved list holds it too
}

struct KeepCase {
  std::optional<std::string> file;  // none: no list file
  bool loaded;
  Lines lines;
};

void PrintTo(const KeepCase& c, std::ostream* os) {
  *os << (c.file ? ::testing::PrintToString(*c.file) : "no file");
}

class FolderListKeepTest : public FolderListTest,
                           public ::testing::WithParamInterface<KeepCase> {};

TEST_P(FolderListKeepTest, KeepsTheCommentWithoutACommentLine) {
  const KeepCase& c = GetParam();
  if (c.file) WriteHostFile(ListFile(), *c.file);
  EXPECT_EQ(Load(), c.loaded);
  EXPECT_EQ(FolderList.Comment, "before");
  EXPECT_EQ(FolderList.Lines.Lines(), c.lines);
}

// The comment stays "before" in every case. A missing file makes Load return false and keeps the
// old lines, while an empty file loads as an empty list. A first line holding a NUL is kept as a
// plain line.
INSTANTIATE_TEST_SUITE_P(
    Files, FolderListKeepTest,
    ::testing::Values(KeepCase{std::nullopt, false, {"DIR=C:\\Before"}},
                      KeepCase{"", true, {}},  // no lines: an empty list
                      // No comment line: the NUL is part of it.
                      KeepCase{std::string("\0CMT=x", 6), true, {std::string("\0CMT=x", 6)}},
                      KeepCase{std::string("CMT=x\0\r\nDIR=C:\\A", 16), true,
                               {std::string("CMT=x\0", 6), "DIR=C:\\A"}},
                      KeepCase{"DIR=C:\\A\r\n", true, {"DIR=C:\\A"}}));

TEST_F(FolderListTest, ACommentComesBackAsTheParserReadsIt) {
  FolderList.Lines.Clear();
  FolderList.Comment = "";
  Save();
  EXPECT_EQ(ReadHostFile(ListFile()), "");

  FolderList.Comment = "\tsee; here";
  Save();
  EXPECT_EQ(ReadHostFile(ListFile()), "CMT=\tsee; here\r\n");
  ASSERT_TRUE(Load());
  // The tab loads back as a space and ";" ends the comment, so only " see" comes back.
  EXPECT_EQ(FolderList.Comment, " see");
  EXPECT_EQ(FolderList.Lines.Count(), 0);

  FolderList.Comment = std::string(81, 'c') + "  ";
  Save();
  ASSERT_TRUE(Load());
  // 81 characters plus two spaces load as 80: the trailing spaces go and the rest is cut to 80.
  EXPECT_EQ(FolderList.Comment, std::string(80, 'c'));

  WriteHostFile(ListFile(), "CMT=\r\n");
  ASSERT_TRUE(Load());
  EXPECT_EQ(FolderList.Comment, "");
}

TEST_F(FolderListTest, AMediumThatCannotBeWrittenRaises) {
  filesub::SetBackupDrive("x:");  // no such drive
  EXPECT_THROW(Save(), platform::EFCreateError);
  // The failed save still left Lines starting with the CMT line it added.
  EXPECT_EQ(FolderList.Lines.Get(0), "CMT=before");
  EXPECT_FALSE(Load());
}

// The medium answers a look at the list with the code given.
class ListLookFails : public platform::EnvWrapper {
 public:
  explicit ListLookFails(int code) : EnvWrapper(platform::Env::Default()), code_(code) {}
  bool FileExists(const std::string&) override { return false; }
  int LastError() override { return code_; }

 private:
  int code_;
  testing_support::ScopedEnv installed_{this};
};

TEST_F(FolderListTest, OnlyAMissingListOrMediumIsNoList) {
  WriteHostFile(ListFile(), "DIR=C:\\A\r\n");
  // File not found, path not found and not ready mean no list, so Load returns false. The other
  // codes below raise EFOpenError naming the file and the system's reason.
  for (const int missing : {platform::kErrFileNotFound, platform::kErrPathNotFound,
                            platform::kErrNotReady}) {
    const ListLookFails fails(missing);
    EXPECT_FALSE(Load()) << missing;
  }
  const struct {
    int code;
    const char* reason;
  } failures[] = {
      {platform::kErrIoDevice, "I/O ﾃﾞﾊﾞｲｽ ｴﾗｰです"},
      {platform::kErrAccessDenied, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
  };
  for (const auto& f : failures) {
    const ListLookFails fails(f.code);
    try {
      Load();
      ADD_FAILURE() << "no error for " << f.code;
    } catch (const platform::EFOpenError& error) {
      EXPECT_EQ(error.what(), std::string("ファイル e:\\Muravelt.txt を開けません (") + f.reason + ")");
    }
  }
  // None of the failed loads touched the lines the fixture set up.
  EXPECT_EQ(FolderList.Lines.Lines(), Lines{"DIR=C:\\Before"});
}

}  // namespace
