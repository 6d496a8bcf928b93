#include <gtest/gtest.h>

#include <filesystem>

#include "FileSub/FileSub.h"
#include "engine/run_log.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "scoped_env.h"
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

// Writes to the log fail as on a full disk while failLog is set.
class FailingLog : public platform::EnvWrapper {
 public:
  FailingLog() : EnvWrapper(platform::Env::Default()) {}

  bool failLog = true;

  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    return Note(p, target()->FileOpen(p, a, s));
  }
  std::int32_t FileCreate(const std::string& p, platform::Share s) override {
    return Note(p, target()->FileCreate(p, s));
  }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    if (failLog && h == log_) {
      failed_ = true;
      return -1;
    }
    failed_ = false;
    return target()->FileWrite(h, b, n);
  }
  int LastError() override { return failed_ ? platform::kErrDiskFull : target()->LastError(); }

 private:
  std::int32_t Note(const std::string& path, std::int32_t handle) {
    if (path.ends_with("Muravelt.log")) log_ = handle;
    return handle;
  }
  std::int32_t log_ = 0;
  bool failed_ = false;
  testing_support::ScopedEnv installed_{this};
};

TEST_F(RunLogTest, ALogThatCannotBeWrittenIsClosedAgain) {
  FailingLog failing;
  // Longer than the text buffer, so that writing fails before the close.
  for (const char* line : {"", "***  Muravelt  full disk  ***"})
    report_.Add(line);
  report_.Add(std::string(200, 'x'));
  report_.Add("short");
  EXPECT_THROW(engine::WriteRunLog(report_, state_), platform::EInOutError);
  report_.Delete(2);  // now within one buffer: the close fails
  EXPECT_THROW(engine::WriteRunLog(report_, state_), platform::EInOutError);

  failing.failLog = false;
  engine::WriteRunLog(report_, state_);
  EXPECT_EQ(Log(), "\r\n***  Muravelt  full disk  ***\r\nshort\r\n");
}

}  // namespace
