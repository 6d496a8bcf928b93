// Drive paths find their entries without regard to case, as on Windows,
// on the host's case-sensitive file system: the exact name first, else the
// first that differs only in case; never through a link; names kept for a
// folder follow it when it changes or is replaced.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/posix_env.h"
#include "temp_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::WriteHostFile;

// UTF-8 of the full-width "ｆｕｌｌ.txt" in Data.
constexpr const char* kFull = "/Data/\xef\xbd\x86\xef\xbd\x95\xef\xbd\x8c\xef\xbd\x8c.txt";

class EnvCaseInsensitive : public testing::Test {
 protected:
  void SetUp() override {
    e = drives.Map('e');
    WriteHostFile(e + "/Data/Report.TXT", "report");
    WriteHostFile(e + "/Data/ab.txt", "lower");
    WriteHostFile(e + "/Data/AB.TXT", "upper");
    WriteHostFile(e + kFull, "full");
    WriteHostFile(e + "/Target/x.txt", "x");
    ASSERT_EQ(::symlink((e + "/Target").c_str(), (e + "/Data/Lnk").c_str()), 0);
  }

  std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
  }

  Env* env() { return Env::Default(); }

  TempDrives drives;
  std::string e;
};

TEST_F(EnvCaseInsensitive, FindsTheEntryAsWindowsWould) {
  struct Case {
    const char* path;
    const char* found;  // the name FindFirst gives; nullptr for none
  };
  const Case cases[] = {
      {"E:\\Data\\report.txt", "Report.TXT"},
      {"E:\\DATA\\REPORT.TXT", "Report.TXT"},  // the folder too
      {"e:\\data\\ab.txt", "ab.txt"},          // the exact one of several
      {"E:\\Data\\Ab.txt", "AB.TXT"},          // else the first in listing order
      {"E:\\Data\\\x82\x65\x82\x74\x82\x6B\x82\x6B.TXT", "\x82\x86\x82\x95\x82\x8C\x82\x8C.txt"},
      {"E:\\Data\\\x83\x41.txt", nullptr},     // a katakana's second byte is no letter
      {"E:\\Data\\Lnk\\x.txt", "x.txt"},       // the link by its own name
      {"E:\\Data\\LNK\\x.txt", nullptr},       // never entered under another
      {"E:\\Data\\missing.txt", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto listing = env()->FindFirst(c.path, faAnyFile);
    FindData found;
    if (c.found == nullptr) {
      EXPECT_TRUE(listing == nullptr || !listing->Next(&found)) << found.Name;
      EXPECT_FALSE(env()->FileExists(c.path));
      continue;
    }
    ASSERT_TRUE(listing && listing->Next(&found));
    EXPECT_EQ(found.Name, c.found);
    EXPECT_TRUE(env()->FileExists(c.path));
    const std::int32_t h = env()->FileOpen(c.path, Access::Read, Share::DenyWrite);
    EXPECT_GT(h, 0);
    env()->FileClose(h);
  }
  const auto listing = env()->FindFirst("E:\\DATA\\*.txt", faAnyFile);
  EXPECT_TRUE(listing != nullptr);
}

TEST_F(EnvCaseInsensitive, WritesTakeTheEntryThatDiffersOnlyInCase) {
  WriteHostFile(e + "/Data/new.tmp", "new report");
  ASSERT_TRUE(env()->FileReplace("E:\\data\\new.tmp", "E:\\DATA\\REPORT.txt"));
  EXPECT_EQ(ReadHostFile(e + "/Data/Report.TXT"), "new report");

  const std::int32_t h = env()->FileCreate("E:\\DATA\\ab.TXT", Share::Exclusive);
  ASSERT_GT(h, 0);
  env()->FileClose(h);
  EXPECT_EQ(ReadHostFile(e + "/Data/AB.TXT"), "");  // the first in listing order
  EXPECT_EQ(ReadHostFile(e + "/Data/ab.txt"), "lower");
  ASSERT_TRUE(env()->FileSetAttr("E:\\DATA\\REPORT.TXT", faReadOnly));
  EXPECT_EQ(env()->FileGetAttr("E:\\Data\\Report.TXT") & faReadOnly, faReadOnly);

  EXPECT_EQ(NamesIn(e + "/Data"), (std::set<std::string>{"Report.TXT", "ab.txt", "AB.TXT",
                                                         std::string(kFull + 6), "Lnk"}));
  EXPECT_FALSE(env()->CreateDir("E:\\target"));  // there already, under another case
  // Never into a link found under another case.
  EXPECT_FALSE(env()->CreateDir("E:\\Data\\LNK\\Sub"));
  EXPECT_LT(env()->FileCreate("E:\\Data\\LNK\\y.txt", Share::Exclusive), 0);
  EXPECT_EQ(NamesIn(e), (std::set<std::string>{"Data", "Target"}));
  EXPECT_EQ(NamesIn(e + "/Target"), (std::set<std::string>{"x.txt"}));
}

// Names kept from one look at a folder must not outlive what they describe.
TEST_F(EnvCaseInsensitive, KeptNamesFollowTheFolder) {
  ASSERT_TRUE(env()->FileExists("E:\\Data\\REPORT.TXT"));  // Data's names are kept now
  WriteHostFile(e + "/Data/Added.txt", "added");
  EXPECT_TRUE(env()->FileExists("E:\\Data\\ADDED.TXT"));
  fs::remove(e + "/Data/Report.TXT");
  EXPECT_FALSE(env()->FileExists("E:\\Data\\REPORT.TXT"));

  // Replaced by another folder of the same name, then put back.
  fs::rename(e + "/Data", e + "/Old");
  WriteHostFile(e + "/Data/Other.txt", "other");
  EXPECT_FALSE(env()->FileExists("E:\\Data\\ADDED.TXT"));
  EXPECT_TRUE(env()->FileExists("E:\\Data\\OTHER.TXT"));
  fs::rename(e + "/Data", e + "/Gone");
  fs::rename(e + "/Old", e + "/Data");
  EXPECT_FALSE(env()->FileExists("E:\\Data\\OTHER.TXT"));
  // A write right after the swap replaces the entry that is there now.
  WriteHostFile(e + "/Data/x.tmp", "x");
  ASSERT_TRUE(env()->FileReplace("E:\\Data\\x.tmp", "E:\\Data\\ADDED.TXT"));
  EXPECT_EQ(ReadHostFile(e + "/Data/Added.txt"), "x");
  EXPECT_EQ(NamesIn(e + "/Gone"), (std::set<std::string>{"Other.txt"}));

  // A folder the Env made starts out empty, and sees what others put in.
  ASSERT_TRUE(env()->CreateDir("E:\\Data\\New"));
  EXPECT_FALSE(env()->FileExists("E:\\Data\\New\\A.TXT"));
  WriteHostFile(e + "/Data/New/a.txt", "a");
  EXPECT_TRUE(env()->FileExists("E:\\Data\\New\\A.TXT"));
}

}  // namespace
}  // namespace platform
