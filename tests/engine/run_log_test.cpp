#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FileSub/FileSub.h"
#include "engine/run_log.h"
#include "engine/run_state.h"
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
  engine::WriteRunLog(platform::Env::Default(), report_, state_);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(Pad(), "");

  report_.SetText("\r\n***  Muravelt  first  ***\r\nC:\\Data << Dir >>\r\n");
  engine::WriteRunLog(platform::Env::Default(), report_, state_);
  const std::string first = "\r\n***  Muravelt  first  ***\r\nC:\\Data << Dir >>\r\n";
  EXPECT_EQ(Log(), first);

  report_.SetText("\r\n***  Muravelt  second  ***\r\n");
  state_.AbortFlag = true;
  engine::WriteRunLog(platform::Env::Default(), report_, state_);
  const std::string second = "\r\n***  Muravelt  second  ***\r\n◇◇◇  中断  ◇◇◇\r\n";
  EXPECT_EQ(Log(), first + second);
  EXPECT_EQ(Pad(), second);
  EXPECT_EQ(report_.Get(report_.Count() - 1), engine::AbortMarker());
}

TEST_F(RunLogTest, ABlockAfterACutOneStartsOnALineOfItsOwnAfterTheCutMarker) {
  const std::string log = drives_.ExeHostFolder() + "/Muravelt.log";
  const std::string cut = "\r\n***  Muravelt  cut  ***\r\n   a.txt ★2004-";
  testing_support::WriteHostFile(log, cut);
  report_.SetText("\r\n***  Muravelt  next  ***\r\n");
  engine::WriteRunLog(platform::Env::Default(), report_, state_);
  EXPECT_EQ(Log(), cut + "\r\n◇◇◇  前の記録は途中で切れている  ◇◇◇\r\n\r\n***  Muravelt  next  ***\r\n");
  EXPECT_EQ(report_.Count(), 2);  // the marker is the log's, not the report's

  // A whole block before: nothing to tell.
  const std::string whole = Log();
  engine::WriteRunLog(platform::Env::Default(), report_, state_);
  EXPECT_EQ(Log(), whole + report_.Text());
}

TEST_F(RunLogTest, AFailedAppendCanBeRepeated) {
  // A folder where the log belongs: the log cannot be opened.
  const std::string log = drives_.ExeHostFolder() + "/Muravelt.log";
  std::filesystem::create_directory(log);
  report_.SetText("\r\n***  Muravelt  aborted  ***\r\n");
  state_.AbortFlag = true;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      engine::WriteRunLog(platform::Env::Default(), report_, state_);
      ADD_FAILURE() << "no error";
    } catch (const engine::RunLogError& error) {
      EXPECT_STREQ(error.what(),
                   "レポートはログに記録されていません (ファイル C:\\prog\\Muravelt.log: "
                   "ﾌｧｲﾙへのｱｸｾｽが拒否されました)");
    }
  }

  std::filesystem::remove(log);
  engine::WriteRunLog(platform::Env::Default(), report_, state_);  // the scratch file was let go
  EXPECT_EQ(Log(), "\r\n***  Muravelt  aborted  ***\r\n◇◇◇  中断  ◇◇◇\r\n");
  EXPECT_EQ(report_.Count(), 3);

  // Every text file was closed again.
  const int id = filesub::_fopen("C:\\prog\\Muravelt.pad", "r");
  EXPECT_EQ(id, 1);
  filesub::_fclose(id);
}

// The log as on a medium that holds no more than limit bytes of it: a write
// past that is cut short as on a full disk. Truncating it can be made to
// fail, and the lock file can be held by another copy for a number of
// attempts (-1: for good).
class LogFaults : public platform::EnvWrapper {
 public:
  LogFaults() : EnvWrapper(platform::Env::Default()) {}

  std::int64_t limit = INT64_MAX;
  bool failTruncate = false;
  int lockHeld = 0;
  int lockAttempts = 0;

  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    return Note(p, target()->FileOpen(p, a, s));
  }
  std::int32_t FileOpenOrCreate(const std::string& p, platform::Share s) override {
    return Note(p, target()->FileOpenOrCreate(p, s));
  }
  std::int32_t FileCreate(const std::string& p, platform::Share s) override {
    if (p.ends_with("Muravelt.lck")) {
      ++lockAttempts;
      if (lockHeld != 0) {
        if (lockHeld > 0) --lockHeld;
        return Fail(platform::kErrSharingViolation);
      }
    }
    return Note(p, target()->FileCreate(p, s));
  }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    error_ = 0;
    if (!logs_.contains(h)) return target()->FileWrite(h, b, n);
    const std::int64_t at = target()->FileSeek(0, h, platform::SeekOrigin::Current);
    const auto room = static_cast<std::int32_t>(std::clamp<std::int64_t>(limit - at, 0, n));
    if (room == 0) return Fail(platform::kErrDiskFull);
    const std::int32_t written = target()->FileWrite(h, b, room);
    if (written == room && room < n) error_ = platform::kErrDiskFull;
    return written;
  }
  bool FileTruncate(std::int32_t h) override {
    if (failTruncate && logs_.contains(h)) return Fail(platform::kErrIoDevice) == 0;
    return target()->FileTruncate(h);
  }
  bool FileClose(std::int32_t h) override {
    logs_.erase(h);
    return target()->FileClose(h);
  }
  int LastError() override { return error_ ? error_ : target()->LastError(); }

 private:
  std::int32_t Note(const std::string& path, std::int32_t handle) {
    error_ = 0;
    if (path.ends_with("Muravelt.log") && handle > 0) logs_.insert(handle);
    return handle;
  }
  std::int32_t Fail(int code) {
    error_ = code;
    return -1;
  }
  std::set<std::int32_t> logs_;
  int error_ = 0;
  testing_support::ScopedEnv installed_{this};
};

// A report of many lines, longer than the text buffer.
platform::StringList LongReport(const std::string& title) {
  platform::StringList report;
  report.Add("");
  report.Add("***  Muravelt  " + title + "  ***");
  for (int i = 0; i < 40; ++i) report.Add("   file-" + std::to_string(i) + ".txt ★2004-01-20 09:00:00");
  return report;
}

TEST_F(RunLogTest, AnAppendThatFailsPartWayLeavesTheLogAsItWas) {
  // The earlier block ends with the 0x1A that the append cuts off first.
  const std::string earlier = "\r\n***  Muravelt  earlier  ***\r\n\x1A";
  testing_support::WriteHostFile(drives_.ExeHostFolder() + "/Muravelt.log", earlier);
  LogFaults faults;
  faults.limit = 300;
  report_ = LongReport("full disk");
  try {
    engine::WriteRunLog(platform::Env::Default(), report_, state_);
    ADD_FAILURE() << "no error";
  } catch (const engine::RunLogError& error) {
    EXPECT_STREQ(error.what(),
                 "レポートはログに記録されていません (ファイル C:\\prog\\Muravelt.log: "
                 "ﾃﾞｨｽｸがいっぱいです)");
  }
  EXPECT_EQ(Log(), earlier);

  // Within one buffer: the close is what fails.
  report_.SetText("\r\n***  Muravelt  short  ***\r\n");
  faults.limit = static_cast<std::int64_t>(earlier.size());
  EXPECT_THROW(engine::WriteRunLog(platform::Env::Default(), report_, state_), engine::RunLogError);
  EXPECT_EQ(Log(), earlier);

  // Room again: the block is appended once, after the cut.
  faults.limit = INT64_MAX;
  report_ = LongReport("room");
  engine::WriteRunLog(platform::Env::Default(), report_, state_);
  EXPECT_EQ(Log(), earlier.substr(0, earlier.size() - 1) + report_.Text());
}

TEST_F(RunLogTest, ALogThatCannotBePutBackIsSaidToHoldPartOfTheReport) {
  testing_support::WriteHostFile(drives_.ExeHostFolder() + "/Muravelt.log", "\r\nearlier\r\n");
  LogFaults faults;
  faults.limit = 200;
  faults.failTruncate = true;
  report_ = LongReport("full disk");
  try {
    engine::WriteRunLog(platform::Env::Default(), report_, state_);
    ADD_FAILURE() << "no error";
  } catch (const engine::RunLogError& error) {
    EXPECT_STREQ(error.what(),
                 "レポートはログに記録されていません。ログの末尾にレポートの一部が残っている"
                 "可能性があります (ファイル C:\\prog\\Muravelt.log: ﾃﾞｨｽｸがいっぱいです)");
  }
}

TEST_F(RunLogTest, WaitsForAnotherCopyThatHoldsTheLog) {
  LogFaults faults;
  faults.lockHeld = 3;
  report_.SetText("\r\n***  Muravelt  waited  ***\r\n");
  engine::WriteRunLog(platform::Env::Default(), report_, state_);
  EXPECT_EQ(faults.lockAttempts, 4);
  EXPECT_EQ(Log(), report_.Text());

  // Held for good: given up after a while, with nothing written.
  faults.lockHeld = -1;
  report_.SetText("\r\n***  Muravelt  given up  ***\r\n");
  try {
    engine::WriteRunLog(platform::Env::Default(), report_, state_);
    ADD_FAILURE() << "no error";
  } catch (const engine::RunLogError& error) {
    EXPECT_STREQ(error.what(),
                 "レポートはログに記録されていません (ファイル C:\\prog\\Muravelt.lck: "
                 "ﾌｧｲﾙは別のﾌﾟﾛｾｽが使用中です)");
  }
  EXPECT_EQ(Log(), "\r\n***  Muravelt  waited  ***\r\n");
  EXPECT_EQ(Pad(), Log());
}

// The log and the older log's contents, "" for a file that is not there.
std::string HostFileOrNothing(const std::string& path) {
  return std::filesystem::exists(path) ? ReadHostFile(path) : "";
}

std::string Joined(const std::vector<std::string>& texts, std::size_t from, std::size_t to) {
  std::string joined;
  for (std::size_t i = from; i < to; ++i) joined += texts[i];
  return joined;
}

TEST_F(RunLogTest, AFullLogBecomesTheOlderLogBetweenWholeReports) {
  const std::string folder = drives_.ExeHostFolder();
  constexpr std::int64_t kBound = 300;
  std::vector<std::string> texts;
  for (int n = 0; n < 14; ++n) {
    // Reports of sizes that differ, one longer than the bound.
    platform::StringList report;
    report.Add("");
    report.Add("***  Muravelt  run " + std::to_string(n) + "  ***");
    const int files = n == 6 ? 12 : n % 4;
    for (int i = 0; i < files; ++i) report.Add("   file-" + std::to_string(i) + ".txt ★2004-01-20 09:00:00");
    engine::WriteRunLog(platform::Env::Default(), report, state_, kBound);
    texts.push_back(report.Text());

    // The log holds the latest reports, whole, from texts[start] on, the
    // older log the ones just before them, whole too.
    const std::string log = Log();
    const std::string older = HostFileOrNothing(folder + "/Muravelt.old.log");
    std::size_t start = texts.size();
    while (start > 0 && Joined(texts, start - 1, texts.size()).size() <= log.size()) --start;
    ASSERT_EQ(log, Joined(texts, start, texts.size())) << "after run " << n;
    ASSERT_LT(Joined(texts, start, texts.size() - 1).size(), kBound) << "a full log not moved, run " << n;
    if (start == 0) {
      EXPECT_EQ(older, "") << "after run " << n;
      continue;
    }
    std::size_t olderStart = start;
    while (olderStart > 0 && Joined(texts, olderStart - 1, start).size() <= older.size()) --olderStart;
    ASSERT_EQ(older, Joined(texts, olderStart, start)) << "after run " << n;
    // It moved as it reached the bound, not later.
    EXPECT_GE(older.size(), kBound);
    EXPECT_LT(Joined(texts, olderStart, start - 1).size(), kBound);
  }
  // The older log was replaced: the first runs are gone.
  EXPECT_EQ(HostFileOrNothing(folder + "/Muravelt.old.log").find("run 0 "), std::string::npos);
}

TEST_F(RunLogTest, ALogLeftOpenByAKillIsEndedBeforeItMoves) {
  const std::string folder = drives_.ExeHostFolder();
  const std::string cut = "\r\n***  Muravelt  cut  ***\r\n   a.txt ★2004-";
  testing_support::WriteHostFile(folder + "/Muravelt.log", cut);
  report_.SetText("\r\n***  Muravelt  next  ***\r\n");
  engine::WriteRunLog(platform::Env::Default(), report_, state_, 10);
  const std::string ended = cut + "\r\n" + engine::CutMarker() + "\r\n" + report_.Text();
  EXPECT_EQ(Log(), ended);
  EXPECT_FALSE(std::filesystem::exists(folder + "/Muravelt.old.log"));

  report_.SetText("\r\n***  Muravelt  after  ***\r\n");
  engine::WriteRunLog(platform::Env::Default(), report_, state_, 10);
  EXPECT_EQ(ReadHostFile(folder + "/Muravelt.old.log"), ended);
  EXPECT_EQ(Log(), report_.Text());
}

// The older log held by a reader that does not share it: the report goes
// to the full log, and the next append moves it.
class OlderLogHeld : public LogFaults {
 public:
  bool held = true;
  bool FileReplace(const std::string& from, const std::string& to) override {
    if (held && to.ends_with("Muravelt.old.log")) {
      error_ = platform::kErrSharingViolation;
      return false;
    }
    error_ = 0;
    return target()->FileReplace(from, to);
  }
  int LastError() override { return error_ ? error_ : LogFaults::LastError(); }

 private:
  int error_ = 0;
};

TEST_F(RunLogTest, ALogThatCannotMoveTakesTheReportAllTheSame) {
  const std::string folder = drives_.ExeHostFolder();
  const std::string earlier = "\r\n***  Muravelt  earlier  ***\r\n";
  testing_support::WriteHostFile(folder + "/Muravelt.log", earlier);
  OlderLogHeld faults;
  report_.SetText("\r\n***  Muravelt  held  ***\r\n");
  engine::WriteRunLog(platform::Env::Default(), report_, state_, 10);
  EXPECT_EQ(Log(), earlier + report_.Text());
  EXPECT_FALSE(std::filesystem::exists(folder + "/Muravelt.old.log"));

  // Moved, then the new log fills the disk: the report is in neither file.
  faults.held = false;
  faults.limit = 5;
  const std::string full = Log();
  report_.SetText("\r\n***  Muravelt  full disk  ***\r\n");
  try {
    engine::WriteRunLog(platform::Env::Default(), report_, state_, 10);
    ADD_FAILURE() << "no error";
  } catch (const engine::RunLogError& error) {
    EXPECT_STREQ(error.what(),
                 "レポートはログに記録されていません (ファイル C:\\prog\\Muravelt.log: "
                 "ﾃﾞｨｽｸがいっぱいです)");
  }
  EXPECT_EQ(ReadHostFile(folder + "/Muravelt.old.log"), full);
  EXPECT_FALSE(std::filesystem::exists(folder + "/Muravelt.log"));

  faults.limit = INT64_MAX;
  engine::WriteRunLog(platform::Env::Default(), report_, state_, 10);
  EXPECT_EQ(ReadHostFile(folder + "/Muravelt.old.log"), full);
  EXPECT_EQ(Log(), report_.Text());
}

}  // namespace
