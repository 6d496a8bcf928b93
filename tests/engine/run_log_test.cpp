#include <gtest/gtest.h>

#include <filesystem>

#include "FileSub/FileSub.h"
#include "engine/run_log.h"
#include "platform/errors.h"
#include "temp_drives.h"

namespace {

using testing_support::ReadHostFile;

class RunLogTest : public ::testing::Test {
 protected:
  std::string Log() const { return ReadHostFile(drives_.ExeHostFolder() + "/Muravelt.log"); }
  std::string Pad() const { return ReadHostFile(drives_.ExeHostFolder() + "/Muravelt.pad"); }

  testing_support::TempDrives drives_;
  engine::RunState state_;
  platform::StringList report_;
};

TEST_F(RunLogTest, AppendsOneBlockPerClosing) {
  // Closed before any run: nothing appended, the log is created.
  engine::WriteRunLog(report_, state_);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(Pad(), "");

  report_.SetText("\r\n***  Muravelt  first  ***\r\nC:\\Data << Dir >>\r\n");
  engine::WriteRunLog(report_, state_);
  const std::string first = "\r\n***  Muravelt  first  ***\r\nC:\\Data << Dir >>\r\n";
  EXPECT_EQ(Log(), first);

  report_.SetText("\r\n***  Muravelt  second  ***\r\n");
  state_.AbortFlag = true;
  engine::WriteRunLog(report_, state_);
  const std::string second = "\r\n***  Muravelt  second  ***\r\n◇◇◇  中断  ◇◇◇\r\n";
  EXPECT_EQ(Log(), first + second);
  EXPECT_EQ(Pad(), second);
  EXPECT_EQ(report_.Get(report_.Count() - 1), engine::AbortMarker());
}

TEST_F(RunLogTest, AFailedAppendCanBeRepeated) {
  // A folder where the log belongs: the log cannot be opened.
  const std::string log = drives_.ExeHostFolder() + "/Muravelt.log";
  std::filesystem::create_directory(log);
  report_.SetText("\r\n***  Muravelt  aborted  ***\r\n");
  state_.AbortFlag = true;
  EXPECT_THROW(engine::WriteRunLog(report_, state_), platform::EInOutError);
  EXPECT_THROW(engine::WriteRunLog(report_, state_), platform::EInOutError);

  std::filesystem::remove(log);
  engine::WriteRunLog(report_, state_);  // the scratch file was let go
  EXPECT_EQ(Log(), "\r\n***  Muravelt  aborted  ***\r\n◇◇◇  中断  ◇◇◇\r\n");
  EXPECT_EQ(report_.Count(), 3);

  // Every text file was closed again.
  const int id = filesub::_fopen("C:\\prog\\Muravelt.pad", "r");
  EXPECT_EQ(id, 1);
  filesub::_fclose(id);
}

}  // namespace
