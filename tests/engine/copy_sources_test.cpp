// Sources as the copy pool meets them: one file under several names copied
// by several workers at once, and a source that yields more than its size.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/copy_buffer.h"
#include "run_fixture.h"
#include "scoped_env.h"

namespace engine_tests {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Holds every open of a source in C:\Lib until `count` of them have
// returned, so that the copies of all of them are in hand at once.
class OpensMeet : public platform::EnvWrapper {
 public:
  explicit OpensMeet(int count) : EnvWrapper(platform::Env::Default()), count_(count) {}

  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    const std::int32_t h = target()->FileOpen(p, a, s);
    if (a != platform::Access::Read || !p.starts_with("C:\\Lib\\")) return h;
    std::unique_lock<std::mutex> lock(mutex_);
    ++opened_;
    met_.notify_all();
    // Bounded only so that a broken pool fails the test, not hangs it.
    met_.wait_for(lock, std::chrono::seconds(60), [&] { return opened_ >= count_; });
    return h;
  }

 private:
  const int count_;
  int opened_ = 0;
  std::mutex mutex_;
  std::condition_variable met_;
  testing_support::ScopedEnv installed_{this};
};

class CopySourcesTest : public RunFixture {};

TEST_F(CopySourcesTest, OneFileUnderSeveralNamesIsCopiedUnderEachByWorkersAtOnce) {
  List({"DIR=C:\\Lib"});
  const std::string content(200000, 'L');
  Source("Lib/libfoo.so.1.2.3", content);
  const std::string real = drives_.Host('c', "Lib/libfoo.so.1.2.3");
  std::vector<std::string> names = {"libfoo.so.1.2.3", "libfoo-copy.so"};
  fs::create_hard_link(real, drives_.Host('c', "Lib/libfoo-copy.so"));
#if defined(_WIN32)
  fs::create_hard_link(real, drives_.Host('c', "Lib/libfoo.so"));
  fs::create_hard_link(real, drives_.Host('c', "Lib/libfoo.so.1"));
#else
  fs::create_symlink("libfoo.so.1.2.3", drives_.Host('c', "Lib/libfoo.so.1"));
  fs::create_symlink("libfoo.so.1", drives_.Host('c', "Lib/libfoo.so"));
#endif
  names.push_back("libfoo.so");
  names.push_back("libfoo.so.1");

  constexpr int kNames = 4;
  {
    OpensMeet meet(kNames);
    EXPECT_EQ(RunWith(&meet, kNames), engine::RunOutcome::Complete)
        << testing::PrintToString(Body());
  }
  const Lines body = Body();
  const std::set<std::string> lines(body.begin(), body.end());
  std::set<std::string> expected{"C:\\Lib << Dir >>"};
  for (const std::string& name : names) expected.insert("   " + name + " ★2004-01-20 09:00:00");
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(state_->SomeNotBackedUp);
  for (const std::string& name : names) EXPECT_EQ(Medium("Lib/" + name), content) << name;
}

// The source whose name ends with "grows.bin" goes on past its end: a
// file written to all along. What it yields past its size is counted, up to
// a bound that keeps a copier that never stops from filling the disk.
class GrowingSource : public platform::EnvWrapper {
 public:
  static constexpr std::int64_t kBound = std::int64_t{32} << 20;
  explicit GrowingSource(bool bySystem)
      : EnvWrapper(platform::Env::Default()), bySystem_(bySystem) {}

  std::int64_t past() const { return past_; }

  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    const std::int32_t h = target()->FileOpen(p, a, s);
    if (p.ends_with("grows.bin")) source_ = h;
    return h;
  }
  bool FileClose(std::int32_t h) override {
    if (h == source_) source_ = -1;  // its number may come back for another file
    return target()->FileClose(h);
  }
  std::int64_t FileCopyData(std::int32_t i, std::int32_t o, std::int64_t n) override {
    if (i != source_) return target()->FileCopyData(i, o, n);
    if (!bySystem_) return 0;  // declined: the buffer takes over
    std::int64_t moved = target()->FileCopyData(i, o, n);
    if (moved == 0 && !systemMoved_) return 0;  // the system moves nothing here (Windows)
    systemMoved_ = true;
    if (moved < n) moved += Grow(o, n - moved);
    return moved;
  }
  std::int32_t FileRead(std::int32_t h, void* b, std::int32_t n) override {
    const std::int32_t got = target()->FileRead(h, b, n);
    if (h != source_ || got != 0 || past_ >= kBound) return got;
    std::memset(b, 'g', static_cast<std::size_t>(n));
    past_ += n;
    return n;
  }

 private:
  // Writes what the system would have moved past the end.
  std::int64_t Grow(std::int32_t out, std::int64_t n) {
    if (past_ >= kBound) return 0;
    const std::string more(static_cast<std::size_t>(n), 'g');
    const std::int32_t put = target()->FileWrite(out, more.data(), static_cast<std::int32_t>(n));
    if (put > 0) past_ += put;
    return put > 0 ? put : 0;
  }

  const bool bySystem_;
  bool systemMoved_ = false;  // by the one worker that copies the source
  std::atomic<std::int32_t> source_{-1};
  std::atomic<std::int64_t> past_{0};
  testing_support::ScopedEnv installed_{this};
};

TEST_F(CopySourcesTest, ASourceThatYieldsMoreThanItsSizeStopsAtOnceAsChanged) {
  for (const bool bySystem : {false, true}) {
    SCOPED_TRACE(bySystem ? "moved by the system" : "through the buffer");
    fs::remove_all(drives_.Host('e', "Data"));
    List({"DIR=C:\\Data"});
    Source("Data/grows.bin", std::string(100000, 'a'));
    Source("Data/z.txt", "zulu");
    GrowingSource growing(bySystem);
    EXPECT_EQ(RunWith(&growing, 2), engine::RunOutcome::Complete);
    EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   grows.bin ×コピー中に変更された",
                             "   z.txt ★2004-01-20 09:00:00"}));
    // Not read on to see where it ends.
    EXPECT_LE(growing.past(), engine::kCopyBufferSize);
    EXPECT_FALSE(TempLeftIn("e:\\Data"));
    EXPECT_FALSE(platform::Env::Default()->FileExists("e:\\Data\\grows.bin"));
    engine::FolderList.Lines.Clear();
  }
}

}  // namespace
}  // namespace engine_tests
