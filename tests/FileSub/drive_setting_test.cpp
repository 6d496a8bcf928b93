/*
 * Tests the backup drive setting. It is kept in BackupDrive as an 8-byte record (a length byte and
 * up to seven characters) and in the file muravelt.pm in the program's folder. The fixture zeroes
 * the record and sets "C:", as at a first start. The cases cover the program folder, saving, and
 * loading short, empty and overlong files. With SettingsFaults installed as the environment, they
 * also cover failed saves, failed opens and reads, and opens held by another copy.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "FileSub/FileSub.h"
#include "fatal_capture.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "scoped_env.h"
#include "temp_drives.h"

namespace {

using filesub::BackupDrive;
using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::Utf8;
using testing_support::WriteHostFile;

std::string RecordBytes() {
  // The whole record, whatever its length byte says.
  return std::string(reinterpret_cast<const char*>(BackupDrive.bytes), 8);
}

class DriveSettingTest : public ::testing::Test {
 protected:
  // As at the first start: all zero, then the default "C:".
  DriveSettingTest() {
    BackupDrive = {};
    filesub::SetBackupDrive("C:");
  }
  std::string SettingsHostFile() const {
    // The host path of the file the program names C:\prog\muravelt.pm.
    return drives_.ExeHostFolder() + "/muravelt.pm";
  }
  TempDrives drives_;
};

TEST_F(DriveSettingTest, ExeFolderEndsWithItsSeparator) {
  // The folder keeps its trailing backslash.
  EXPECT_EQ(filesub::ExeFolder(), "C:\\prog\\");
  // 0x5C as the second byte of a double-byte character is no separator.
  drives_.SetExeHostPath(drives_.Host('c', Utf8(u8"表/muravelt")));
  EXPECT_EQ(filesub::ExeFolder(), "C:\\表\\");
}

TEST_F(DriveSettingTest, FirstStartSavesTheChosenDrive) {
  // 0 marks a first start: no file was read, and the default stays.
  EXPECT_EQ(filesub::LoadDriveSetting(), 0);
  EXPECT_EQ(BackupDrive.Text(), "C:");

  filesub::SetBackupDrive("e:");
  filesub::SaveDriveSetting();
  // Exactly the 8-byte record: length 2, "e:", then five zero bytes. No muravelt.tm is left
  // behind.
  EXPECT_EQ(ReadHostFile(SettingsHostFile()), std::string("\x02" "e:\0\0\0\0\0", 8));
  EXPECT_FALSE(std::filesystem::exists(drives_.ExeHostFolder() + "/muravelt.tm"));

  BackupDrive = {};
  // A positive result marks a setting read from the file.
  EXPECT_GT(filesub::LoadDriveSetting(), 0);
  EXPECT_EQ(BackupDrive.Text(), "e:");
}

TEST_F(DriveSettingTest, SetKeepsSevenBytesAndLeavesTheRest) {
  filesub::SetBackupDrive("abcdefghi");
  // Nine characters are cut to seven: length byte 7, then "abcdefg".
  EXPECT_EQ(RecordBytes(), "\x07" "abcdefg");
  filesub::SetBackupDrive("");
  // An empty value rewrites only the length byte. The old characters remain behind it, but Text
  // reads none of them.
  EXPECT_EQ(RecordBytes(), std::string("\0abcdefg", 8));
  EXPECT_EQ(BackupDrive.Text(), "");
}

TEST_F(DriveSettingTest, LoadTakesWhatTheFileHolds) {
  // Shorter than the record: the rest keeps what it held.
  WriteHostFile(SettingsHostFile(), "\x01" "d");
  EXPECT_GT(filesub::LoadDriveSetting(), 0);
  // Only the first two bytes change. The ':' and the zeros left by "C:" stay.
  EXPECT_EQ(RecordBytes(), std::string("\x01" "d:\0\0\0\0\0", 8));

  WriteHostFile(SettingsHostFile(), "");
  EXPECT_GT(filesub::LoadDriveSetting(), 0);
  // An empty file changes nothing, so the record still reads "d".
  EXPECT_EQ(BackupDrive.Text(), "d");

  // A length byte above the capacity is taken as 7.
  WriteHostFile(SettingsHostFile(), "\xff" "abcdefg");
  EXPECT_GT(filesub::LoadDriveSetting(), 0);
  // The length byte itself is stored as 7.
  EXPECT_EQ(RecordBytes(), "\x07" "abcdefg");
  EXPECT_EQ(BackupDrive.Text(), "abcdefg");
}

TEST_F(DriveSettingTest, AReadOnlySettingsFileLoadsButCannotBeSaved) {
  WriteHostFile(SettingsHostFile(), std::string("\x02" "f:\0\0\0\0\0", 8));
  // 0444 makes the file read-only on the host.
  ASSERT_EQ(chmod(SettingsHostFile().c_str(), 0444), 0);
  EXPECT_GT(filesub::LoadDriveSetting(), 0);
  EXPECT_EQ(BackupDrive.Text(), "f:");
  // Loading still works, but saving fails at an open in "c" mode and ends the program.
  EXPECT_FATAL(drives_, filesub::SaveDriveSetting(),
               Utf8(u8"_FileOpen / [C:\\prog\\muravelt.pm] <c> オープン失敗"));
}

// The settings files' calls fail as chosen: the new file's write (all of it
// or its second half), its close or its taking the old one's place; opens
// of the settings file are refused as held by another copy a number of
// times.
class SettingsFaults : public platform::EnvWrapper {
 public:
  // Which step of the new file fails: Write fails outright, ShortWrite writes half the bytes,
  // Close reports failure after really closing, and Replace refuses the swap.
  enum class Fault { None, Write, ShortWrite, Close, Replace };
  SettingsFaults() : EnvWrapper(platform::Env::Default()) {}

  Fault fault = Fault::None;
  int heldOpens = 0;
  int openError = 0;  // every open of the settings file fails with it
  bool readFails = false;

  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    // Held opens are used up first, so heldOpens opens fail and later opens go through to
    // openError or to the real file.
    if (p.ends_with("muravelt.pm") && heldOpens > 0) {
      --heldOpens;
      return Fail(platform::kErrSharingViolation);
    }
    if (p.ends_with("muravelt.pm") && openError != 0) return Fail(openError);
    return Clear(target()->FileOpen(p, a, s));
  }
  std::int32_t FileRead(std::int32_t h, void* b, std::int32_t n) override {
    if (readFails) return Fail(platform::kErrIoDevice);
    return Clear(target()->FileRead(h, b, n));
  }
  std::int32_t FileCreate(const std::string& p, platform::Share s) override {
    const std::int32_t handle = Clear(target()->FileCreate(p, s));
    // The new file's handle is remembered, so only its writes and its close are faulted.
    if (p.ends_with("muravelt.tm")) newFile_ = handle;
    return handle;
  }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    if (h == newFile_ && fault == Fault::Write) return Fail(platform::kErrWriteProtect);
    // Only half of n is written, and that short count is returned; the test expects it to be
    // reported as a full disk.
    if (h == newFile_ && fault == Fault::ShortWrite) return Clear(target()->FileWrite(h, b, n / 2));
    return Clear(target()->FileWrite(h, b, n));
  }
  bool FileClose(std::int32_t h) override {
    // The real close runs first, so the handle is released even when Fault::Close reports failure.
    const bool closed = target()->FileClose(h);
    if (h != newFile_) return Clear(closed);
    newFile_ = 0;
    // Fail returns -1, so comparing with 0 gives false, with error_ set.
    return fault == Fault::Close ? Fail(platform::kErrIoDevice) == 0 : Clear(closed);
  }
  bool FileReplace(const std::string& f, const std::string& t) override {
    if (fault == Fault::Replace) return Fail(platform::kErrSharingViolation) == 0;
    return Clear(target()->FileReplace(f, t));
  }
  // A fault's code takes precedence; otherwise the wrapped environment's last error is returned.
  int LastError() override { return error_ ? error_ : target()->LastError(); }

 private:
  template <class T>
  T Clear(T result) {
    error_ = 0;
    return result;
  }
  std::int32_t Fail(int code) {
    error_ = code;
    return -1;
  }
  std::int32_t newFile_ = 0;
  int error_ = 0;
  // Declared last, so the wrapper is installed only after the other members are set, and removed
  // first on destruction.
  testing_support::ScopedEnv installed_{this};
};

TEST_F(DriveSettingTest, AFailedSaveIsToldAndKeepsTheOldSetting) {
  const std::string old("\x02" "f:\0\0\0\0\0", 8);
  using Fault = SettingsFaults::Fault;
  // Each fault is paired with the system reason that the error message must carry after the file
  // name.
  const struct {
    Fault fault;
    const char* reason;
  } cases[] = {
      {Fault::Write, "ﾒﾃﾞｨｱは書き込み禁止になっています"},
      {Fault::ShortWrite, "ﾃﾞｨｽｸがいっぱいです"},
      {Fault::Close, "I/O ﾃﾞﾊﾞｲｽ ｴﾗｰです"},
      {Fault::Replace, "ﾌｧｲﾙは別のﾌﾟﾛｾｽが使用中です"},
  };
  for (const auto& c : cases) {
    // Each case starts from the old file and a fresh wrapper.
    WriteHostFile(SettingsHostFile(), old);
    SettingsFaults faults;
    faults.fault = c.fault;
    filesub::SetBackupDrive("e:");
    try {
      filesub::SaveDriveSetting();
      ADD_FAILURE() << "no error";
    } catch (const platform::EFCreateError& error) {
      EXPECT_EQ(error.what(),
                std::string("ファイル C:\\prog\\muravelt.pm を作成できません (") + c.reason + ")");
    }
    // After a failed save the old file is unchanged and no muravelt.tm remains.
    EXPECT_EQ(ReadHostFile(SettingsHostFile()), old);
    EXPECT_FALSE(std::filesystem::exists(drives_.ExeHostFolder() + "/muravelt.tm"));
  }
}

TEST_F(DriveSettingTest, ASettingsFileThatCannotBeUsedIsNoFirstStart) {
  WriteHostFile(SettingsHostFile(), std::string("\x02" "g:\0\0\0\0\0", 8));
  SettingsFaults faults;
  // An open error other than a missing file ends the program; it is not taken as a first start.
  faults.openError = platform::kErrIoDevice;
  EXPECT_FATAL(drives_, filesub::LoadDriveSetting(),
               Utf8(u8"_FileOpen / [C:\\prog\\muravelt.pm] <r> オープン失敗 (I/O ﾃﾞﾊﾞｲｽ ｴﾗｰです)"));
  faults.openError = 0;
  faults.readFails = true;
  EXPECT_FATAL(drives_, filesub::LoadDriveSetting(),
               Utf8(u8"_FileRead / [C:\\prog\\muravelt.pm] 読み込み失敗 (I/O ﾃﾞﾊﾞｲｽ ｴﾗｰです)"));
  // Missing: the first start, whichever way the system says it.
  faults.readFails = false;
  // Both not-found codes count as a first start and leave "C:".
  for (const int missing : {platform::kErrFileNotFound, platform::kErrPathNotFound}) {
    faults.openError = missing;
    EXPECT_EQ(filesub::LoadDriveSetting(), 0);
    EXPECT_EQ(BackupDrive.Text(), "C:");
  }
}

TEST_F(DriveSettingTest, LoadWaitsForAnotherCopyThatHoldsTheFile) {
  WriteHostFile(SettingsHostFile(), std::string("\x02" "g:\0\0\0\0\0", 8));
  SettingsFaults faults;
  // Three refused opens are waited out. The load then reads "g:", and all three have been used.
  faults.heldOpens = 3;
  EXPECT_GT(filesub::LoadDriveSetting(), 0);
  EXPECT_EQ(BackupDrive.Text(), "g:");
  EXPECT_EQ(faults.heldOpens, 0);
}

}  // namespace
