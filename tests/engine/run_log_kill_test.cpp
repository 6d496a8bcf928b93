// A copy of the program killed while it appends its report to the log:
// the next report starts on a line of its own, after a line that says the
// block before it was cut.
#include <gtest/gtest.h>

#include <csignal>

#include "engine/run_log.h"
#include "platform/env.h"
#include "process_runner.h"
#include "scoped_env.h"
#include "temp_drives.h"

namespace {

using testing_support::ReadHostFile;

// Ends its process once the log has taken killAt bytes of this append:
// the write that would pass that point reaches it, then the kill comes.
class KilledDuringAppend : public platform::EnvWrapper {
 public:
  explicit KilledDuringAppend(std::int64_t killAt)
      : EnvWrapper(platform::Env::Default()), killAt_(killAt) {}

  std::int32_t FileOpenOrCreate(const std::string& p, platform::Share s) override {
    const std::int32_t handle = target()->FileOpenOrCreate(p, s);
    if (p.ends_with("Muravelt.log")) log_ = handle;
    return handle;
  }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    if (h != log_ || written_ + n <= killAt_) {
      if (h == log_) written_ += n;
      return target()->FileWrite(h, b, n);
    }
    target()->FileWrite(h, b, static_cast<std::int32_t>(killAt_ - written_));
    std::raise(SIGKILL);
    return -1;
  }

 private:
  std::int64_t killAt_;
  std::int64_t written_ = 0;
  std::int32_t log_ = 0;
  testing_support::ScopedEnv installed_{this};
};

// A report of many lines, a few buffers long.
platform::StringList Report(const std::string& title) {
  platform::StringList report;
  report.Add("");
  report.Add("***  Muravelt  " + title + "  ***");
  for (int i = 0; i < 40; ++i) report.Add("   file-" + std::to_string(i) + ".txt ★2004-01-20 09:00:00");
  return report;
}

TEST(RunLogKill, TheNextBlockStartsOnItsOwnLineAfterTheCutMarker) {
  // The block's first line is empty, its second 28 bytes with its line
  // end, each file line 37.
  const struct {
    std::int64_t killAt;
    std::string lineEnd;  // what the next append writes to end the cut line
  } cases[] = {
      {0, ""},
      {1, "\n"},                 // after the first CR
      {2, ""},                   // after the first, empty line
      {10, "\r\n"},
      {128, "\r\n"},             // one buffer written
      {30 + 37 * 3 - 1, "\n"},   // between a CR and its LF
      {30 + 37 * 3, ""},         // after a whole line
      {256, "\r\n"},
  };
  for (const auto& c : cases) {
    testing_support::TempDrives drives;
    const std::string log = drives.ExeHostFolder() + "/Muravelt.log";
    const std::string earlier = "\r\n***  Muravelt  earlier  ***\r\n";
    testing_support::WriteHostFile(log, earlier);
    platform::StringList killed = Report("killed");
    const int status = testing_support::RunInChild([&] {
      const KilledDuringAppend kill(c.killAt);
      engine::RunStatus state;
      engine::WriteRunLog(platform::Env::Default(), killed, state);
      return 0;
    });
    ASSERT_EQ(status, -1) << "not killed at " << c.killAt;
    const std::string cut = killed.Text().substr(0, static_cast<std::size_t>(c.killAt));
    ASSERT_EQ(ReadHostFile(log), earlier + cut);

    platform::StringList next = Report("next");
    engine::RunStatus state;
    engine::WriteRunLog(platform::Env::Default(), next, state);
    const std::string marker =
        c.lineEnd.empty() ? "" : c.lineEnd + engine::CutMarker() + "\r\n";
    EXPECT_EQ(ReadHostFile(log), earlier + cut + marker + next.Text()) << "killed at " << c.killAt;
  }
}

}  // namespace
