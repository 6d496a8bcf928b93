// A copy of the program killed at any step of an append that moves the
// full log to the older log's name: no report before it is lost. On Linux
// the append runs in a forked child; on Windows this test runs itself again
// as a child, which ends itself at the chosen step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/run_log.h"
#include "platform/env.h"
#include "process_runner.h"
#include "scoped_env.h"
#include "temp_drives.h"

#ifdef _WIN32
#include <windows.h>
#undef DeleteFile  // the Env call, not the Win32 macro
#else
#include <csignal>
#endif

namespace {

using testing_support::ReadHostFile;

constexpr const char* kKillAtVariable = "MURAVELT_TEST_KILL_AT";
constexpr int kKilled = 137;  // the child's status when it ended itself

// Ends its process before the Env call numbered killAt (from 0): a kill
// between any two steps. On Windows the program's folder is the one the
// parent's drives set up.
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
#ifdef _WIN32
  std::string ExePath() override { return "C:\\prog\\muravelt"; }
#endif

 private:
  void Step() {
    if (calls_++ != killAt_) return;
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), kKilled);
#else
    std::raise(SIGKILL);
#endif
  }
  int killAt_;
  int calls_ = 0;
  testing_support::ScopedEnv installed_{this};
};

platform::StringList Report(const std::string& title, int files) {
  platform::StringList report;
  report.Add("");
  report.Add("***  Muravelt  " + title + "  ***");
  for (int i = 0; i < files; ++i) report.Add("   file-" + std::to_string(i) + ".txt ★2004-01-20 09:00:00");
  return report;
}

// The full log: the bound is its size.
std::string Logged() {
  std::string logged;
  for (const char* title : {"a", "b", "c"}) logged += Report(title, 40).Text();
  return logged;
}

void AppendKilled(int killAt) {
  const KilledAtCall kill(killAt);
  platform::StringList killed = Report("killed", 1);
  engine::RunStatus state;
  engine::WriteRunLog(platform::Env::Default(), killed, state,
                      static_cast<std::int64_t>(Logged().size()));
}

// Appends the killed report in a process of its own that ends at the call
// killAt: 0 when it got through, kKilled when it was ended.
int AppendKilledInChild(int killAt) {
#ifdef _WIN32
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  SetEnvironmentVariableA(kKillAtVariable, std::to_string(killAt).c_str());
  const testing_support::ProcessResult run = testing_support::RunProcess({self, filter});
  SetEnvironmentVariableA(kKillAtVariable, nullptr);
  if (run.exitCode == 0 && run.out.find("[  PASSED  ] 1 test") == std::string::npos) {
    ADD_FAILURE() << "the child ran no test: " << run.out << run.err;
    return -2;
  }
  return run.exitCode;
#else
  const int status = testing_support::RunInChild([&] {
    AppendKilled(killAt);
    return 0;
  });
  return status == -1 ? kKilled : status;
#endif
}

std::string HostFileOrNothing(const std::string& path) {
  return std::filesystem::exists(path) ? ReadHostFile(path) : "";
}

TEST(RunLogMoveKill, AKillAtAnyStepOfAMoveLosesNoReport) {
  if (const char* killAt = std::getenv(kKillAtVariable)) {
    AppendKilled(std::atoi(killAt));
    return;
  }
  const std::string logged = Logged();
  const std::string killed = Report("killed", 1).Text();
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
    const int status = AppendKilledInChild(killAt);
    ASSERT_TRUE(status == 0 || status == kKilled) << "status " << status << " at call " << killAt;
    // The earlier reports are whole, in the log or the older log, and the
    // older log is the log that was full or the one before it.
    const std::string oldNow = ReadHostFile(old);
    ASSERT_TRUE(oldNow == older || oldNow == logged) << "killed at call " << killAt;
    (oldNow == older ? notYet : moved) = true;
    const std::string kept = (oldNow == older ? "" : oldNow) + HostFileOrNothing(log);
    ASSERT_TRUE(kept.starts_with(logged)) << "killed at call " << killAt;
    ASSERT_TRUE(killed.starts_with(kept.substr(logged.size()))) << "killed at call " << killAt;

    // The next report follows them, after what the kill left.
    platform::StringList next = Report("next", 40);
    engine::RunStatus state;
    engine::WriteRunLog(platform::Env::Default(), next, state, bound);
    const std::string oldAfter = ReadHostFile(old);
    const std::string all = (oldAfter == older ? "" : oldAfter) + ReadHostFile(log);
    ASSERT_TRUE(all.starts_with(logged)) << "killed at call " << killAt;
    ASSERT_TRUE(all.ends_with(next.Text())) << "killed at call " << killAt;
    std::string between = all.substr(logged.size(), all.size() - logged.size() - next.Text().size());
    const std::string marker = engine::CutMarker() + "\r\n";
    if (between.ends_with(marker)) between.resize(between.size() - marker.size());
    while (!between.empty() && !killed.starts_with(between) &&
           (between.back() == '\r' || between.back() == '\n'))
      between.pop_back();
    EXPECT_TRUE(killed.starts_with(between)) << "killed at call " << killAt << ": " << between;
    if (status == 0) break;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(notYet);
}

}  // namespace
