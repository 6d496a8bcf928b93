// A backup where Windows behaves in its own way: a source that another
// program holds open, and the attributes Windows keeps on the medium.
#include <gtest/gtest.h>

#include <windows.h>

#include "cli_sandbox.h"
#include "held_file.h"
#include "platform/win32/wide_text.h"

namespace cli_test {
namespace {

using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

DWORD AttributesOf(const std::string& hostPath) {
  std::wstring wide;
  platform::win32::Utf8ToWide(hostPath, &wide);
  return GetFileAttributesW(wide.c_str());
}

class WindowsBackup : public testing::Test {
 protected:
  void SetUp() override {
    WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha");
    WriteHostFile(cli_.Host('c', "src/Data/b.txt"), "bravo");
    cli_.PrepareMedium("DIR=C:\\src\\Data\r\n");
  }

  CliSandbox cli_;
};

TEST_F(WindowsBackup, ASourceAnotherProgramHoldsIsAFatalOpenFailure) {
  ASSERT_EQ(cli_.Run({"backup"}).exitCode, 0);
  const std::string logAfterFirst = ReadHostFile(cli_.ExeFile("Muravelt.log"));
  WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha 2");

  const testing_support::HeldFile held(cli_.Host('c', "src/Data/a.txt"));
  const ProcessResult result = cli_.Run({"backup"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("_VoSub Error : _FileOpen / [C:\\src\\Data\\a.txt] <r> オープン失敗"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(ReadHostFile(cli_.Host('e', "Data/a.txt")), "alpha");
  EXPECT_EQ(ReadHostFile(cli_.ExeFile("Muravelt.log")), logAfterFirst);
}

TEST_F(WindowsBackup, TheCopyKeepsHiddenSystemAndReadOnly) {
  struct Case {
    const char* name;
    DWORD attributes;
  };
  const Case cases[] = {
      {"hidden", FILE_ATTRIBUTE_HIDDEN},
      {"system", FILE_ATTRIBUTE_SYSTEM},
      {"readonly", FILE_ATTRIBUTE_READONLY},
      {"all", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY},
  };
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
  for (const Case& c : cases) {
    const std::string source = cli_.Host('c', std::string("src/Data/") + c.name);
    WriteHostFile(source, c.name);
    std::wstring wide;
    platform::win32::Utf8ToWide(source, &wide);
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), c.attributes)) << c.name;
  }
  const ProcessResult result = cli_.Run({"backup"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const Case& c : cases) {
    const std::string copy = cli_.Host('e', std::string("Data/") + c.name);
    EXPECT_EQ(ReadHostFile(copy), c.name);
    EXPECT_EQ(AttributesOf(copy) & kKept, c.attributes) << c.name;
  }
  EXPECT_EQ(AttributesOf(cli_.Host('e', "Data/a.txt")) & kKept, 0u);
}

}  // namespace
}  // namespace cli_test
