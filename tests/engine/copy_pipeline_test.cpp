// The copy pool under faults at random points: an abort, a medium that
// fills up and one that goes away, each at a seeded random moment of a run
// with four workers. Every time, the report must keep the walk's order,
// the medium must hold exactly what the report says was copied (the other
// copies as they were), and nothing may reach the Env once the run ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include "engine/copy_pool.h"
#include "engine/folder_walk.h"
#include "platform/error_codes.h"
#include "run_fixture.h"
#include "scoped_env.h"

namespace engine_tests {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

enum class Fault { None, Abort, Full, Gone };

const char* NameOf(Fault f) {
  switch (f) {
    case Fault::None: return "none";
    case Fault::Abort: return "abort";
    case Fault::Full: return "full";
    case Fault::Gone: return "gone";
  }
  return "";
}

// From its at-th call that writes to e: on, the medium is full (writes
// come up short, files and folders cannot be made) or gone (every call on it fails
// as on a pulled medium). Safe to call from the run's workers.
class FaultyMedium : public platform::EnvWrapper {
 public:
  FaultyMedium(Fault fault, int at)
      : EnvWrapper(platform::Env::Default()), fault_(fault), at_(at) {}

  int writes() const { return writes_; }
  void EndRun() { ended_ = true; }
  int callsAfterEnd() const { return callsAfterEnd_; }

  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    if (Gone(p)) return Fail(-1, platform::kErrPathNotFound);
    if (OnMedium(p) && a == platform::Access::ReadWrite) CountWrite();
    return Track(p, Pass(target()->FileOpen(p, a, s)));
  }
  std::int32_t FileCreate(const std::string& p, platform::Share s) override {
    if (OnMedium(p)) CountWrite();
    if (Gone(p)) return Fail(-1, platform::kErrPathNotFound);
    if (OnMedium(p) && active_ && fault_ == Fault::Full) return Fail(-1, platform::kErrDiskFull);
    return Track(p, Pass(target()->FileCreate(p, s)));
  }
  std::int32_t FileRead(std::int32_t h, void* b, std::int32_t n) override {
    Touch();
    return Pass(target()->FileRead(h, b, n));
  }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    if (Mine(h)) {
      CountWrite();
      if (active_ && fault_ == Fault::Full) return Fail(n / 2, platform::kErrDiskFull);
      if (active_ && fault_ == Fault::Gone) return Fail(-1, platform::kErrNotReady);
    }
    return Pass(target()->FileWrite(h, b, n));
  }
  std::int64_t FileCopyData(std::int32_t i, std::int32_t o, std::int64_t n) override {
    Touch();
    // Through the buffer, so that every write is seen.
    return Mine(o) ? 0 : Pass(target()->FileCopyData(i, o, n));
  }
  bool FileSetExactDate(std::int32_t h, platform::DosDateTime t, std::int64_t m) override {
    if (Mine(h)) {
      CountWrite();
      if (active_ && fault_ == Fault::Gone) return Fail(false, platform::kErrNotReady);
    }
    return Pass(target()->FileSetExactDate(h, t, m));
  }
  bool FileFlush(std::int32_t h) override {
    if (Mine(h) && active_ && fault_ == Fault::Gone) return Fail(false, platform::kErrNotReady);
    return Pass(target()->FileFlush(h));
  }
  bool FileClose(std::int32_t h) override {
    Touch();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      onMedium_.erase(h);
    }
    return Pass(target()->FileClose(h));
  }
  bool FileGetStamp(std::int32_t h, platform::FileStamp* s) override {
    Touch();
    return Pass(target()->FileGetStamp(h, s));
  }
  bool FileGetInfo(std::int32_t h, platform::DosDateTime* t, std::int64_t* n,
                   std::int32_t* a) override {
    Touch();
    return Pass(target()->FileGetInfo(h, t, n, a));
  }
  bool FileLimitAccess(std::int32_t o, std::int32_t i) override {
    Touch();
    return Pass(target()->FileLimitAccess(o, i));
  }
  bool CreateDir(const std::string& p) override {
    if (OnMedium(p)) CountWrite();
    if (Gone(p)) return Fail(false, platform::kErrPathNotFound);
    if (OnMedium(p) && active_ && fault_ == Fault::Full) return Fail(false, platform::kErrDiskFull);
    return Pass(target()->CreateDir(p));
  }
  bool DeleteFile(const std::string& p) override {
    if (Gone(p)) return Fail(false, platform::kErrPathNotFound);
    return Pass(target()->DeleteFile(p));
  }
  bool FileReplace(const std::string& f, const std::string& t) override {
    if (OnMedium(t)) CountWrite();
    if (Gone(t)) return Fail(false, platform::kErrPathNotFound);
    return Pass(target()->FileReplace(f, t));
  }
  bool FileSetAttr(const std::string& p, std::int32_t a) override {
    if (OnMedium(p)) CountWrite();
    if (Gone(p)) return Fail(false, platform::kErrPathNotFound);
    return Pass(target()->FileSetAttr(p, a));
  }
  std::int32_t FileGetAttr(const std::string& p) override {
    if (Gone(p)) return Fail(-1, platform::kErrPathNotFound);
    return Pass(target()->FileGetAttr(p));
  }
  bool FolderIdentity(const std::string& p, platform::FolderId* id) override {
    if (Gone(p)) return Fail(false, platform::kErrNotReady);
    return Pass(target()->FolderIdentity(p, id));
  }
  std::unique_ptr<platform::Listing> FindFirst(const std::string& p, std::int32_t m) override {
    if (Gone(p)) return Fail(std::unique_ptr<platform::Listing>(), platform::kErrPathNotFound);
    return Pass(target()->FindFirst(p, m));
  }
  bool FlushDrive(char l) override {
    if (active_ && fault_ == Fault::Gone && (l | 0x20) == 'e')
      return Fail(false, platform::kErrNotReady);
    return Pass(target()->FlushDrive(l));
  }
  int LastError() override { return injected_ != 0 ? injected_ : target()->LastError(); }

 private:
  static bool OnMedium(const std::string& p) { return !p.empty() && (p[0] | 0x20) == 'e'; }
  bool Gone(const std::string& p) {
    Touch();
    return active_ && fault_ == Fault::Gone && OnMedium(p);
  }
  void Touch() {
    if (ended_) ++callsAfterEnd_;
  }
  void CountWrite() {
    Touch();
    if (++writes_ >= at_ && fault_ != Fault::None && fault_ != Fault::Abort) active_ = true;
  }
  bool Mine(std::int32_t h) {
    Touch();
    std::lock_guard<std::mutex> lock(mutex_);
    return onMedium_.count(h) != 0;
  }
  std::int32_t Track(const std::string& p, std::int32_t h) {
    if (h > 0 && OnMedium(p)) {
      std::lock_guard<std::mutex> lock(mutex_);
      onMedium_.insert(h);
    }
    return h;
  }
  template <class R>
  R Pass(R r) {
    injected_ = 0;
    return r;
  }
  template <class R>
  R Fail(R r, int error) {
    injected_ = error;
    return r;
  }

  const Fault fault_;
  const int at_;
  std::atomic<int> writes_{0};
  std::atomic<bool> active_{false};
  std::atomic<bool> ended_{false};
  std::atomic<int> callsAfterEnd_{0};
  std::mutex mutex_;
  std::set<std::int32_t> onMedium_;  // handles of files on e:
  static thread_local int injected_;
  testing_support::ScopedEnv installed_{this};
};

thread_local int FaultyMedium::injected_ = 0;

// What a report line is about: its indent and name, whatever befell it.
std::string KeyOf(const std::string& line) {
  for (const char* marker : {" ★", " ×", " << Dir >>", " ※"}) {
    const std::size_t at = line.find(marker);
    if (at != std::string::npos) return line.substr(0, at);
  }
  return line;
}

std::string NameOf(const std::string& line) {
  const std::string key = KeyOf(line);
  return key.substr(key.find_first_not_of(' '));
}

class CopyPipelineTest : public RunFixture {
 protected:
  static constexpr int kWorkers = 4;

  CopyPipelineTest() {
    List({"DIR=C:\\Data", "DIR=C:\\More", "DIR=C:\\Last"});
    // Names unique over the tree, so that a line names one file.
    int n = 0;
    auto add = [&](const std::string& folder, int count) {
      for (int i = 0; i < count; ++i, ++n) {
        const std::string name = "f" + std::to_string(100 + n) + ".txt";
        // Every fifth is larger than the copy buffer, so copies overlap.
        const std::string content =
            n % 5 == 0 ? std::string(100000 + n, static_cast<char>('a' + n % 26))
                       : "file " + std::to_string(n);
        Source(folder + "/" + name, content);
        files_[name] = {folder + "/" + name, content, n % 3 == 0};
      }
    };
    add("Data", 16);
    add("Data/Sub", 12);
    add("Data/Sub/Deep", 6);
    add("More", 10);
    add("Last", 8);
  }

  // The medium as each run finds it: some files have an older copy.
  void ResetMedium() {
    // Emptied, not made anew: the drive's root stays the folder the
    // system knows as that drive (Wine holds on to it).
    for (const auto& entry : fs::directory_iterator(drives_.Host('e')))
      fs::remove_all(entry.path());
    for (const auto& [name, file] : files_) {
      if (!file.hasOldCopy) continue;
      const std::string path = drives_.Host('e', file.path);
      fs::create_directories(fs::path(path).parent_path());
      testing_support::WriteHostFile(path, "old " + name);
    }
  }

  engine::RunOutcome RunWith(FaultyMedium& env, int abortAtPump) {
    state_ = std::make_unique<engine::RunState>();
    view_ = std::make_unique<testing_support::RecordingView>(*state_, abortAtPump);
    const engine::RunContext context{&env, "e:", engine::FolderList, kWorkers};
    engine::RunOutcome outcome;
    {
      engine::BackupRun run(context, *state_, *view_);
      outcome = run.RunBackup();
      env.EndRun();
    }
    return outcome;
  }

  // The checks every run must pass; reference is the body of a run
  // without faults.
  void CheckRun(const Lines& reference, bool mediumGone) {
    std::map<std::string, std::size_t> place;
    for (std::size_t i = 0; i < reference.size(); ++i) place[KeyOf(reference[i])] = i;
    // In the walk's order, each entry once.
    std::size_t next = 0;
    std::set<std::string> copied;
    for (const std::string& line : Body()) {
      const auto found = place.find(KeyOf(line));
      ASSERT_NE(found, place.end()) << line;
      EXPECT_GE(found->second, next) << "out of order: " << line;
      next = found->second + 1;
      if (line.find(" ★") != std::string::npos) copied.insert(NameOf(line));
    }
    // The medium holds what the report says, and nothing else changed.
    for (const auto& [name, file] : files_) {
      const std::string path = drives_.Host('e', file.path);
      SCOPED_TRACE(name);
      if (copied.count(name)) {
        EXPECT_EQ(testing_support::ReadHostFile(path), file.content);
      } else if (file.hasOldCopy) {
        EXPECT_EQ(testing_support::ReadHostFile(path), "old " + name);
      } else {
        EXPECT_FALSE(fs::exists(path));
      }
    }
    // A copy that failed removed its temporary file, unless the medium
    // had gone with it.
    if (!mediumGone) {
      for (const auto& entry : fs::recursive_directory_iterator(drives_.Host('e')))
        EXPECT_FALSE(engine::IsCopyTempName(entry.path().filename().string()))
            << entry.path();
    }
  }

  struct File {
    std::string path;
    std::string content;
    bool hasOldCopy;
  };
  std::map<std::string, File> files_;
};

TEST_F(CopyPipelineTest, FaultsAtRandomPointsKeepTheReportInOrderAndTheMediumAsReported) {
  ResetMedium();
  Lines reference;
  int pumps = 0, writes = 0;
  {
    FaultyMedium clean(Fault::None, 0);
    ASSERT_EQ(RunWith(clean, 0), engine::RunOutcome::Complete) << testing::PrintToString(Body());
    reference = Body();
    pumps = view_->pumps;
    writes = clean.writes();
    EXPECT_EQ(clean.callsAfterEnd(), 0);
  }
  CheckRun(reference, false);
  ASSERT_EQ(std::count_if(reference.begin(), reference.end(),
                          [](const std::string& l) { return l.find(" ★") != std::string::npos; }),
            static_cast<std::ptrdiff_t>(files_.size()));

  std::mt19937 random(24);
  for (const Fault fault : {Fault::Abort, Fault::Full, Fault::Gone}) {
    for (int round = 0; round < 6; ++round) {
      const int at = fault == Fault::Abort
                         ? std::uniform_int_distribution<int>(1, pumps)(random)
                         : std::uniform_int_distribution<int>(1, writes * 3 / 4)(random);
      SCOPED_TRACE(std::string(NameOf(fault)) + " at " + std::to_string(at));
      ResetMedium();
      FaultyMedium env(fault, at);
      const engine::RunOutcome outcome = RunWith(env, fault == Fault::Abort ? at : 0);
      EXPECT_EQ(env.callsAfterEnd(), 0);
      CheckRun(reference, fault == Fault::Gone);
      if (fault == Fault::Abort) {
        EXPECT_EQ(outcome, engine::RunOutcome::Aborted);
        // Every copy handed in is made: the report is the start of the
        // whole run's, as a walk that copies in turn leaves it.
        ASSERT_LE(Body().size(), reference.size());
        EXPECT_EQ(Body(), Lines(reference.begin(), reference.begin() + Body().size()));
      } else {
        EXPECT_EQ(outcome, engine::RunOutcome::WriteFailed);
        // The run says why it stopped, in the report.
        EXPECT_NE(std::find(Body().begin(), Body().end(), state_->WriteFailure), Body().end())
            << state_->WriteFailure;
        EXPECT_TRUE(state_->SomeNotBackedUp);
      }
    }
  }
}

}  // namespace
}  // namespace engine_tests
