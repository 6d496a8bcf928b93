// A copy of the program killed while it appends its report to the log:
// the next report starts on a line of its own, after a line that says the
// block before it was cut.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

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

// Ends its process before the Env call numbered killAt (from 0) of this
// append: a kill between any two steps.
class KilledAtCall : public platform::EnvWrapper {
 public:
  explicit KilledAtCall(int killAt) : EnvWrapper(platform::Env::Default()), killAt_(killAt) {}

  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    return Step(), target()->FileOpen(p, a, s);
  }
  std::int32_t FileCreate(const std::string& p, platform::Share s) override {
    return Step(), target()->FileCreate(p, s);
  }
  std::int32_t FileOpenOrCreate(const std::string& p, platform::Share s) override {
    return Step(), target()->FileOpenOrCreate(p, s);
  }
  std::int32_t FileRead(std::int32_t h, void* b, std::int32_t n) override {
    return Step(), target()->FileRead(h, b, n);
  }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    return Step(), target()->FileWrite(h, b, n);
  }
  std::int64_t FileSeek(std::int64_t o, std::int32_t h, platform::SeekOrigin w) override {
    return Step(), target()->FileSeek(o, h, w);
  }
  bool FileTruncate(std::int32_t h) override { return Step(), target()->FileTruncate(h); }
  bool FileFlush(std::int32_t h) override { return Step(), target()->FileFlush(h); }
  bool FileClose(std::int32_t h) override { return Step(), target()->FileClose(h); }
  bool FileExists(const std::string& p) override { return Step(), target()->FileExists(p); }
  bool DeleteFile(const std::string& p) override { return Step(), target()->DeleteFile(p); }
  bool FileReplace(const std::string& f, const std::string& t) override {
    return Step(), target()->FileReplace(f, t);
  }

 private:
  void Step() {
    if (calls_++ == killAt_) std::raise(SIGKILL);
  }
  int killAt_;
  int calls_ = 0;
  testing_support::ScopedEnv installed_{this};
};

std::string HostFileOrNothing(const std::string& path) {
  return std::filesystem::exists(path) ? ReadHostFile(path) : "";
}

TEST(RunLogKill, AKillAtAnyStepOfAMoveLosesNoReport) {
  std::string logged;  // the full log, the older log's before it
  for (const char* title : {"a", "b", "c"}) logged += Report(title).Text();
  const std::string older = "\r\n***  Muravelt  older  ***\r\n";
  const auto bound = static_cast<std::int64_t>(logged.size());
  bool moved = false;
  bool notYet = false;
  for (int killAt = 0;; ++killAt) {
    testing_support::TempDrives drives;
    const std::string log = drives.ExeHostFolder() + "/Muravelt.log";
    const std::string old = drives.ExeHostFolder() + "/Muravelt.old.log";
    testing_support::WriteHostFile(old, older);
    testing_support::WriteHostFile(log, logged);
    platform::StringList killed;
    killed.Add("");
    killed.Add("***  Muravelt  killed  ***");
    killed.Add("   a.txt ★2004-01-20 09:00:00");
    const int status = testing_support::RunInChild([&] {
      const KilledAtCall kill(killAt);
      engine::RunStatus state;
      engine::WriteRunLog(platform::Env::Default(), killed, state, bound);
      return 0;
    });
    // The earlier reports are whole, in the log or the older log, and the
    // older log is the log that was full or the one before it.
    const std::string oldNow = ReadHostFile(old);
    ASSERT_TRUE(oldNow == older || oldNow == logged) << "killed at call " << killAt;
    (oldNow == older ? notYet : moved) = true;
    const std::string kept = (oldNow == older ? "" : oldNow) + HostFileOrNothing(log);
    ASSERT_TRUE(kept.starts_with(logged)) << "killed at call " << killAt;
    ASSERT_TRUE(killed.Text().starts_with(kept.substr(logged.size()))) << "killed at call " << killAt;

    // The next report follows them, after what the kill left.
    platform::StringList next = Report("next");
    engine::RunStatus state;
    engine::WriteRunLog(platform::Env::Default(), next, state, bound);
    const std::string oldAfter = ReadHostFile(old);
    const std::string all = (oldAfter == older ? "" : oldAfter) + ReadHostFile(log);
    ASSERT_TRUE(all.starts_with(logged)) << "killed at call " << killAt;
    ASSERT_TRUE(all.ends_with(next.Text())) << "killed at call " << killAt;
    std::string between = all.substr(logged.size(), all.size() - logged.size() - next.Text().size());
    const std::string marker = engine::CutMarker() + "\r\n";
    if (between.ends_with(marker)) between.resize(between.size() - marker.size());
    while (!between.empty() && !killed.Text().starts_with(between) &&
           (between.back() == '\r' || between.back() == '\n'))
      between.pop_back();
    EXPECT_TRUE(killed.Text().starts_with(between)) << "killed at call " << killAt << ": " << between;
    if (status == 0) break;
    ASSERT_EQ(status, -1);
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(notYet);
}

}  // namespace
