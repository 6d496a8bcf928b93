/*
 * Exercises filesub's numbered text-file calls. _fopen hands out an id from 1 to 16, and _fgets,
 * _fputs, _feof and _fclose take that id; written lines end in CRLF. TextFilesTest maps drive e:
 * to a host folder so that "e:\..." names resolve. FailingLooks replaces the environment so that
 * the existence check fails, and one test uses it to show that an append still keeps the file. A
 * parameterized suite lists misuses that end the program and the message each one gives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FileSub/FileSub.h"
#include "fatal_capture.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "scoped_env.h"
#include "temp_drives.h"

namespace {

using filesub::_fclose;
using filesub::_feof;
using filesub::_fgets;
using filesub::_fopen;
using filesub::_fputs;
using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::Utf8;
using testing_support::WriteHostFile;

class TextFilesTest : public ::testing::Test {
 protected:
  // Every test gets e: mapped afresh; Name(i) gives e:\t<i>.txt.
  TextFilesTest() { drives_.Map('e'); }
  std::string Name(int i) { return "e:\\t" + std::to_string(i) + ".txt"; }
  TempDrives drives_;
};

TEST_F(TextFilesTest, SixteenSlotsLowestFreeFirst) {
  std::vector<int> ids;
  // Sixteen opens take ids 1 to 16 in order, because the lowest free slot is always chosen.
  for (int i = 1; i <= 16; ++i) ids.push_back(_fopen(Name(i), "w"));
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                   14, 15, 16}));
  // A full table answers 0 before it looks for the file.
  EXPECT_EQ(_fopen("e:\\missing.txt", "r"), 0);
  // Once slot 3 is freed it is the lowest free one, so the next open gets 3 and not 17.
  _fclose(3);
  EXPECT_EQ(_fopen(Name(17), "w"), 3);
  for (int id = 1; id <= 16; ++id) _fclose(id);

  // Free slots: no effect, no error.
  _fclose(5);
  // On a free slot, _feof answers false, _fgets leaves its output as it was, and _fputs writes
  // nothing.
  EXPECT_FALSE(_feof(5));
  std::string line = "kept";
  _fgets(5, line);
  EXPECT_EQ(line, "kept");
  _fputs(5, "lost");
}

TEST_F(TextFilesTest, WritesReadsAndAppendsLines) {
  // Mode "a" creates a missing file. An empty _fputs still writes a line ending, which gives the
  // "\r\n\r\n" in the middle.
  int id = _fopen("e:\\log.txt", "a");  // missing: created
  _fputs(id, "一行目");
  _fputs(id, "");
  _fclose(id);
  id = _fopen("e:\\log.txt", "a");
  _fputs(id, "three");
  _fclose(id);
  EXPECT_EQ(ReadHostFile(drives_.Host('e', "log.txt")), "一行目\r\n\r\nthree\r\n");

  id = _fopen("e:\\log.txt", "r");
  std::vector<std::string> lines;
  std::string line;
  // _feof is checked before each read and the loop yields exactly three lines, so the CRLF after
  // "three" does not produce an empty fourth line.
  while (!_feof(id)) {
    _fgets(id, line);
    lines.push_back(line);
  }
  _fclose(id);
  EXPECT_EQ(lines, (std::vector<std::string>{"一行目", "", "three"}));

  // Mode "w" truncates the file it opens.
  id = _fopen("e:\\log.txt", "w");
  _fputs(id, "new");
  _fclose(id);
  EXPECT_EQ(ReadHostFile(drives_.Host('e', "log.txt")), "new\r\n");
}

// Asked whether a file exists, the disk fails.
class FailingLooks : public platform::EnvWrapper {
 public:
  // Wraps the default environment. FileExists records a failure so that LastError then reports
  // kErrIoDevice, and FileOpenOrCreate clears it before delegating. installed_ is declared last,
  // so this object is installed only after failed_ is set, and only while it lives.
  FailingLooks() : EnvWrapper(platform::Env::Default()) {}
  bool FileExists(const std::string&) override {
    failed_ = true;
    return false;
  }
  int LastError() override { return failed_ ? platform::kErrIoDevice : target()->LastError(); }
  std::int32_t FileOpenOrCreate(const std::string& p, platform::Share s) override {
    failed_ = false;
    return target()->FileOpenOrCreate(p, s);
  }

 private:
  bool failed_ = false;
  testing_support::ScopedEnv installed_{this};
};

// The existence check fails with an I/O error, yet "a" still appends to the existing text instead
// of replacing it.
TEST_F(TextFilesTest, AnAppendKeepsTheFileWhenItsLookFails) {
  WriteHostFile(drives_.Host('e', "log.txt"), "history\r\n");
  const FailingLooks failing;
  const int id = _fopen("e:\\log.txt", "a");
  _fputs(id, "block");
  _fclose(id);
  EXPECT_EQ(ReadHostFile(drives_.Host('e', "log.txt")), "history\r\nblock\r\n");
}

TEST_F(TextFilesTest, AFailedOpenRaisesAndFreesItsSlot) {
  // A path in a missing folder throws for both "w" and "a". The next open getting id 1 shows that
  // neither failed open kept its slot.
  EXPECT_THROW(_fopen("e:\\no\\such\\folder.txt", "w"), platform::EInOutError);
  EXPECT_THROW(_fopen("e:\\no\\such\\folder.txt", "a"), platform::EInOutError);
  const int id = _fopen(Name(1), "w");
  EXPECT_EQ(id, 1);
  _fclose(id);
}

struct TextFatalCase {
  const char* title;
  std::function<void()> act;
  std::u8string message;
};

// Keeps the case's title, not its bytes, in the test list.
void PrintTo(const TextFatalCase& c, std::ostream* os) { *os << c.title; }

class TextFilesFatalTest : public ::testing::TestWithParam<TextFatalCase> {
 protected:
  TextFilesFatalTest() { drives_.Map('e'); }
  TempDrives drives_;
};

TEST_P(TextFilesFatalTest, EndsTheProgramWithItsMessage) {
  // Runs the case's action and expects it to end the program with the case's message, converted
  // from UTF-8.
  EXPECT_FATAL(drives_, GetParam().act(), Utf8(GetParam().message.c_str()));
}

// Modes are case-sensitive, and a 241-byte name is rejected before the bad mode "x" is examined.
// Unlike "a", mode "r" on a missing file is fatal. Ids 0 and 17 fall outside 1 to 16 for every
// call. The last lambda names each test by its title.
INSTANTIATE_TEST_SUITE_P(
    Misuse, TextFilesFatalTest,
    ::testing::Values(
        TextFatalCase{"UpperCaseMode", [] { _fopen("e:\\a.txt", "R"); },
                      u8"_fopen / mode [R] 異常"},
        TextFatalCase{"NameBeforeMode", [] { _fopen(std::string(241, 'a'), "x"); },
                      u8"_fopen / ファイル名が異常に長い"},
        TextFatalCase{"ReadMissing", [] { _fopen("e:\\none.txt", "r"); },
                      u8"_fopen / [e:\\none.txt] ファイルが無い"},
        TextFatalCase{"GetsIdZero", [] { std::string l; _fgets(0, l); },
                      u8"_fgets / fid 範囲外"},
        TextFatalCase{"PutsId17", [] { _fputs(17, "x"); }, u8"_fputs / fid 範囲外"},
        TextFatalCase{"EofIdZero", [] { _feof(0); }, u8"_feof / fid 範囲外"},
        TextFatalCase{"CloseIdZero", [] { _fclose(0); }, u8"_fclose fid 範囲外"},
        TextFatalCase{"CloseId17", [] { _fclose(17); }, u8"_fclose fid 範囲外"}),
    [](const auto& testCase) { return std::string(testCase.param.title); });

}  // namespace
