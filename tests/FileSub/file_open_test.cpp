/*
 * Tests the FileSub file calls on a drive e: mapped to a host folder. It covers CheckFileName's
 * limits on a name, the open modes "r", "rw" and "c", and a table of misuses that must each end
 * the program with a given message. Each parameterised case prints as its name or title.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FileSub/FileSub.h"
#include "fatal_capture.h"
#include "platform/env.h"
#include "temp_drives.h"

namespace {

using filesub::_FileClose;
using filesub::_FileOpen;
using filesub::_FileRead;
using filesub::_FileWrite;
using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::Utf8;
using testing_support::WriteHostFile;

struct NameCase {
  std::string name;
  std::u8string message;  // empty: the name passes
};

// Shows the case in test output by its file name only.
void PrintTo(const NameCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.name); }

class CheckFileNameTest : public ::testing::TestWithParam<NameCase> {
 protected:
  TempDrives drives_;
};

TEST_P(CheckFileNameTest, EndsTheProgramForABadName) {
  const NameCase& c = GetParam();
  if (c.message.empty()) {
    // A passing name must return without ending the program.
    filesub::CheckFileName("_FileOpen", c.name);
    return;
  }
  EXPECT_FATAL(drives_, filesub::CheckFileName("_FileOpen", c.name),
               Utf8(c.message.c_str()));
}

// 240 bytes is the longest name that passes, and 241 is refused. Control bytes and 0xFF are
// refused, while the bytes 0x80 to 0xFE pass.
INSTANTIATE_TEST_SUITE_P(
    Names, CheckFileNameTest,
    ::testing::Values(
        NameCase{"", u8"_FileOpen / ファイル名が無い"},
        NameCase{std::string(240, 'a'), u8""},
        NameCase{std::string(241, 'a'), u8"_FileOpen / ファイル名が異常に長い"},
        // Length is tested before the bytes.
        NameCase{std::string(240, 'a') + "\t", u8"_FileOpen / ファイル名が異常に長い"},
        NameCase{"e:\\a\tb", u8"_FileOpen / ファイル名に制御コードが含まれている"},
        NameCase{"e:\\a\x1f", u8"_FileOpen / ファイル名に制御コードが含まれている"},
        NameCase{"e:\\a\x7f", u8"_FileOpen / ファイル名に制御コードが含まれている"},
        NameCase{"e:\\a\xff", u8"_FileOpen / ファイル名に制御コードが含まれている"},
        NameCase{"e:\\\x81\x80\x9f\xfc", u8""}));  // double-byte and 0x80..0xFE bytes pass

class FileOpenTest : public ::testing::Test {
 protected:
  // Makes drive e: available to each test.
  FileOpenTest() { drives_.Map('e'); }

  std::string Content(const char* name) {
    return ReadHostFile(drives_.Host('e', name));
  }

  TempDrives drives_;
};

TEST_F(FileOpenTest, ModesOpenCreateOrReportAMissingFile) {
  // A missing file opened with "r" gives handle 0 and is not created.
  EXPECT_EQ(_FileOpen("e:\\missing.bin", "r"), 0);
  EXPECT_FALSE(platform::Env::Default()->FileExists("e:\\missing.bin"));

  WriteHostFile(drives_.Host('e', "data.bin"), "12345");
  std::int32_t h = _FileOpen("e:\\data.bin", "r");
  ASSERT_GT(h, 0);
  char buffer[8] = {};
  // A read of up to 8 bytes returns the 5 the file holds.
  EXPECT_EQ(_FileRead(h, buffer, 8), 5);
  EXPECT_EQ(std::string(buffer, 5), "12345");
  _FileClose(h);

  // "rw" keeps what is there.
  h = _FileOpen("e:\\data.bin", "rw");
  ASSERT_GT(h, 0);
  EXPECT_EQ(_FileWrite(h, "ab", 2), 2);
  _FileClose(h);
  // Two bytes written at the start replace "12" and keep "345".
  EXPECT_EQ(Content("data.bin"), "ab345");

  // "c" empties it.
  h = _FileOpen("e:\\data.bin", "c");
  ASSERT_GT(h, 0);
  _FileClose(h);
  EXPECT_EQ(Content("data.bin"), "");

  // "rw" and "c" create a missing file.
  for (const char* mode : {"rw", "c"}) {
    const std::string name = std::string("e:\\new-") + mode + ".bin";
    h = _FileOpen(name, mode);
    ASSERT_GT(h, 0) << mode;
    EXPECT_EQ(_FileWrite(h, "x", 1), 1);
    _FileClose(h);
    EXPECT_EQ(Content((std::string("new-") + mode + ".bin").c_str()), "x");
  }
}

TEST_F(FileOpenTest, AcceptsANameOfExactly240Bytes) {
  // The 3 bytes of "e:\" plus 237 make exactly 240.
  const std::string name = "e:\\" + std::string(237, 'n');
  ASSERT_EQ(name.size(), 240u);
  const std::int32_t h = _FileOpen(name, "c");
  EXPECT_GT(h, 0);
  _FileClose(h);
}

struct FatalCase {
  const char* title;
  std::function<void(TempDrives&)> prepare;  // before the fatal call
  std::function<void()> act;
  std::u8string message;
};

// Keeps the case's title, not its bytes, in the test list.
void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.title; }

class FileOpenFatalTest : public ::testing::TestWithParam<FatalCase> {
 protected:
  FileOpenFatalTest() { drives_.Map('e'); }
  TempDrives drives_;
};

TEST_P(FileOpenFatalTest, EndsTheProgramWithItsMessage) {
  const FatalCase& c = GetParam();
  if (c.prepare) c.prepare(drives_);
  // A skipped or failed preparation ends the case before the call that should end the program.
  if (IsSkipped() || HasFatalFailure()) return;
  EXPECT_FATAL(drives_, c.act(), Utf8(c.message.c_str()));
}

void MakeFile(TempDrives& drives, std::int32_t attr) {
  WriteHostFile(drives.Host('e', "f.txt"), "old");
  ASSERT_TRUE(platform::Env::Default()->FileSetAttr("e:\\f.txt", attr));
  // The attribute must read back as set; otherwise the case is skipped on a host that cannot keep
  // it.
  if ((platform::Env::Default()->FileGetAttr("e:\\f.txt") & attr) != attr)
    GTEST_SKIP() << "the temporary folder cannot keep DOS attributes";
}

// Modes are case-sensitive, and the name is checked before the mode, so an empty name is reported
// even with a bad mode. Handle 0 is refused for read and close, and -1 for write. With handle 5,
// the buffer and count checks give the message.
INSTANTIATE_TEST_SUITE_P(
    Misuse, FileOpenFatalTest,
    ::testing::Values(
        FatalCase{"UpperCaseMode", nullptr, [] { _FileOpen("e:\\f.txt", "R"); },
                  u8"_FileOpen / [R] モードエラー"},
        FatalCase{"NameBeforeMode", nullptr, [] { _FileOpen("", "x"); },
                  u8"_FileOpen / ファイル名が無い"},
        FatalCase{"HeldByAnotherOpen",
                  [](TempDrives& d) { WriteHostFile(d.Host('e', "f.txt"), "x"); },
                  [] {
                    // The first open keeps the file held, so the second open of the same file
                    // fails.
                    _FileOpen("e:\\f.txt", "r");
                    _FileOpen("e:\\f.txt", "r");
                  },
                  u8"_FileOpen / [e:\\f.txt] <r> オープン失敗"},
        FatalCase{"CreateOverReadOnly",
                  [](TempDrives& d) { MakeFile(d, platform::faReadOnly); },
                  [] { _FileOpen("e:\\f.txt", "c"); },
                  u8"_FileOpen / [e:\\f.txt] <c> オープン失敗"},
        FatalCase{"CreateOverHidden",
                  [](TempDrives& d) { MakeFile(d, platform::faHidden); },
                  [] { _FileOpen("e:\\f.txt", "c"); },
                  u8"_FileOpen / [e:\\f.txt] <c> オープン失敗"},
        FatalCase{"CreateInAMissingFolder", nullptr,
                  [] { _FileOpen("e:\\no\\f.txt", "rw"); },
                  u8"_FileOpen / [e:\\no\\f.txt] <rw> オープン失敗"},
        FatalCase{"ReadBadHandle", nullptr,
                  [] { char b; _FileRead(0, &b, 1); }, u8"_FileRead / fhが異常"},
        FatalCase{"ReadNoBuffer", nullptr,
                  [] { _FileRead(5, nullptr, 1); }, u8"_FileRead / bufが Nil"},
        FatalCase{"ReadNoCount", nullptr,
                  [] { char b; _FileRead(5, &b, 0); }, u8"_FileRead / sizeが不正値"},
        FatalCase{"WriteBadHandle", nullptr,
                  [] { _FileWrite(-1, "x", 1); }, u8"_FileWrite / fhが異常"},
        FatalCase{"WriteNoBuffer", nullptr,
                  [] { _FileWrite(5, nullptr, 1); }, u8"_FileWrite / bufが Nil"},
        FatalCase{"WriteNoCount", nullptr,
                  [] { _FileWrite(5, "x", -1); }, u8"_FileWrite / sizeが不正値"},
        FatalCase{"CloseBadHandle", nullptr, [] { _FileClose(0); },
                  u8"_FileClose / fhが異常"}),
    [](const auto& testCase) { return std::string(testCase.param.title); });

}  // namespace
