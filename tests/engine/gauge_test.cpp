/*
 * Checks the space gauge that engine::StartGauge and engine::UpdateGauge put into a RunState,
 * using a fake medium on e:. FakeMedium installs itself through ScopedEnv, and the tests pass
 * Env::Default() to StartGauge and expect this medium's numbers. Each parameter row sets a total
 * and free byte count and gives the expected colour and bar width. The last test steps through one
 * run to show that the colour holds until StartGauge is called again.
 */
#include <gtest/gtest.h>

#include "FileSub/FileSub.h"
#include "engine/gauge.h"
#include "engine/run_state.h"
#include "platform/env.h"
#include "scoped_env.h"

namespace {

using engine::GaugeColour;

// A medium of the given byte counts on e:, in 512-byte clusters; a total
// of -1 is a drive that is not ready.
class FakeMedium : public platform::EnvWrapper {
 public:
  FakeMedium() : EnvWrapper(platform::Env::Default()) {}

  void Set(std::int64_t total, std::int64_t free) {
    total_ = total;
    free_ = free;
  }
  bool GetDiskSpace(char letter, platform::DiskSpace* space) override {
    // A letter other than e, or a negative total (the default -1 until Set is called), answers
    // false, as a drive that is not ready does.
    if (letter != 'e' || total_ < 0) return false;
    space->sectorsPerCluster = 1;
    space->bytesPerSector = 512;
    // Byte counts go down to whole 512-byte clusters; every case uses multiples of 512, so none
    // loses bytes.
    space->totalClusters = static_cast<std::uint64_t>(total_) / 512;
    space->freeClusters = static_cast<std::uint64_t>(free_) / 512;
    return true;
  }

 private:
  std::int64_t total_ = -1;
  std::int64_t free_ = -1;
  // Declared after the counts, so the wrapper is installed only once they hold their defaults.
  testing_support::ScopedEnv installed_{this};
};

struct GaugeCase {
  std::int64_t total;
  std::int64_t free;
  GaugeColour colour;
  int width;
};

void PrintTo(const GaugeCase& c, std::ostream* os) {
  *os << "total " << c.total << ", free " << c.free;
}

class GaugeTest : public ::testing::TestWithParam<GaugeCase> {
 protected:
  GaugeTest() { filesub::SetBackupDrive("e:"); }
  FakeMedium medium_;
  engine::RunState state_;
};

TEST_P(GaugeTest, ColourAndWidthFollowTheUsedShare) {
  const GaugeCase& c = GetParam();
  medium_.Set(c.total, c.free);
  engine::StartGauge(platform::Env::Default(), filesub::BackupDrive.Text(), state_);
  EXPECT_EQ(state_.DriveNo, 5);
  EXPECT_EQ(state_.MediaSize, c.total);
  EXPECT_EQ(state_.FreeSize, c.free);
  EXPECT_EQ(state_.BarColour, c.colour);
  EXPECT_EQ(state_.BarWidth, c.width);
}

constexpr std::int64_t kMB = 1024 * 1024;
constexpr std::int64_t kGB = 1024 * kMB;

INSTANTIATE_TEST_SUITE_P(
    Shares, GaugeTest,
    ::testing::Values(
        GaugeCase{512000, 512000, GaugeColour::Blue, 0},        // empty
        GaugeCase{512000, 153600, GaugeColour::Blue, 140},      // exactly 70 %
        GaugeCase{512000, 153088, GaugeColour::Yellow, 140},    // just above 70 %
        GaugeCase{512000, 51712, GaugeColour::Yellow, 180},     // just below 90 %
        GaugeCase{512000, 51200, GaugeColour::Red, 180},        // exactly 90 %
        GaugeCase{512000, 0, GaugeColour::Red, 200},            // full
        GaugeCase{650 * kMB, 130 * kMB, GaugeColour::Yellow, 160},
        GaugeCase{8 * kGB, 2 * kGB, GaugeColour::Yellow, 150},  // above 4 GB
        GaugeCase{-1, -1, GaugeColour::Blue, 0},                // not ready
        GaugeCase{0, 0, GaugeColour::Blue, 0},                  // size reads 0
        // Halves round to even: 0.5 -> 0, 1.5 -> 2 on a 200-pixel frame.
        GaugeCase{204800, 204288, GaugeColour::Blue, 0},
        GaugeCase{204800, 203264, GaugeColour::Blue, 2}));

// A frame of 100 is passed. A full medium gives red at width 100. Emptying it and calling
// UpdateGauge brings the width to 0 but keeps red, and only a fresh StartGauge gives blue.
TEST(GaugeColour, NeverTurnsBackDuringARun) {
  filesub::SetBackupDrive("E:");
  FakeMedium medium;
  engine::RunState state;
  medium.Set(512000, 0);
  engine::StartGauge(platform::Env::Default(), filesub::BackupDrive.Text(), state, 100);
  EXPECT_EQ(state.BarColour, GaugeColour::Red);
  EXPECT_EQ(state.BarWidth, 100);
  medium.Set(512000, 512000);
  engine::UpdateGauge(state, 100);
  EXPECT_EQ(state.BarColour, GaugeColour::Red);
  EXPECT_EQ(state.BarWidth, 0);
  engine::StartGauge(platform::Env::Default(), filesub::BackupDrive.Text(), state, 100);
  EXPECT_EQ(state.BarColour, GaugeColour::Blue);
}

}  // namespace
