#include <gtest/gtest.h>

#include <sys/stat.h>

#include "FileSub/FileSub.h"
#include "fatal_capture.h"
#include "temp_drives.h"

namespace {

using filesub::BackupDrive;
using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::Utf8;
using testing_support::WriteHostFile;

std::string RecordBytes() {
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
    return drives_.ExeHostFolder() + "/muravelt.pm";
  }
  TempDrives drives_;
};

TEST_F(DriveSettingTest, ExeFolderEndsWithItsSeparator) {
  EXPECT_EQ(filesub::ExeFolder(), "C:\\prog\\");
  // 0x5C as the second byte of a double-byte character is no separator.
  drives_.SetExeHostPath(drives_.Host('c', Utf8(u8"表/muravelt")));
  EXPECT_EQ(filesub::ExeFolder(), "C:\\表\\");
}

TEST_F(DriveSettingTest, FirstStartSavesTheChosenDrive) {
  EXPECT_EQ(filesub::LoadDriveSetting(), 0);
  EXPECT_EQ(BackupDrive.Text(), "C:");

  filesub::SetBackupDrive("e:");
  filesub::SaveDriveSetting();
  EXPECT_EQ(ReadHostFile(SettingsHostFile()), std::string("\x02" "e:\0\0\0\0\0", 8));

  BackupDrive = {};
  EXPECT_GT(filesub::LoadDriveSetting(), 0);
  EXPECT_EQ(BackupDrive.Text(), "e:");
}

TEST_F(DriveSettingTest, SetKeepsSevenBytesAndLeavesTheRest) {
  filesub::SetBackupDrive("abcdefghi");
  EXPECT_EQ(RecordBytes(), "\x07" "abcdefg");
  filesub::SetBackupDrive("");
  EXPECT_EQ(RecordBytes(), std::string("\0abcdefg", 8));
  EXPECT_EQ(BackupDrive.Text(), "");
}

TEST_F(DriveSettingTest, LoadTakesWhatTheFileHolds) {
  // Shorter than the record: the rest keeps what it held.
  WriteHostFile(SettingsHostFile(), "\x01" "d");
  EXPECT_GT(filesub::LoadDriveSetting(), 0);
  EXPECT_EQ(RecordBytes(), std::string("\x01" "d:\0\0\0\0\0", 8));

  WriteHostFile(SettingsHostFile(), "");
  EXPECT_GT(filesub::LoadDriveSetting(), 0);
  EXPECT_EQ(BackupDrive.Text(), "d");

  // A length byte above the capacity is taken as 7.
  WriteHostFile(SettingsHostFile(), "\xff" "abcdefg");
  EXPECT_GT(filesub::LoadDriveSetting(), 0);
  EXPECT_EQ(RecordBytes(), "\x07" "abcdefg");
  EXPECT_EQ(BackupDrive.Text(), "abcdefg");
}

TEST_F(DriveSettingTest, AReadOnlySettingsFileLoadsButCannotBeSaved) {
  WriteHostFile(SettingsHostFile(), std::string("\x02" "f:\0\0\0\0\0", 8));
  ASSERT_EQ(chmod(SettingsHostFile().c_str(), 0444), 0);
  EXPECT_GT(filesub::LoadDriveSetting(), 0);
  EXPECT_EQ(BackupDrive.Text(), "f:");
  EXPECT_FATAL(drives_, filesub::SaveDriveSetting(),
               Utf8(u8"_FileOpen / [C:\\prog\\muravelt.pm] <c> オープン失敗"));
}

}  // namespace
