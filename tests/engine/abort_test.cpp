#include <gtest/gtest.h>

#include <algorithm>

#include "run_fixture.h"

namespace engine_tests {
namespace {

using Lines = std::vector<std::string>;

// Data lists a.txt, Sub, z.txt; Sub lists b.txt, c.txt; More lists m.txt.
// The PumpEvents calls of a whole run:
//   1-3 listing Data, 4 a.txt, 5-6 listing Sub, 7 b.txt, 8 c.txt, 9 Sub,
//   10 z.txt, 11 listing More, 12 m.txt.
struct AbortCase {
  int abortAtPump;  // -1: set before the run starts
  Lines body;       // report lines after the header
  int pumps;        // PumpEvents calls made
};

void PrintTo(const AbortCase& c, std::ostream* os) { *os << "abort at pump " << c.abortAtPump; }

std::string Copied(int depth, const char* name) {
  return std::string(3 + 2 * (depth - 1), ' ') + name + " ★2004-01-20 09:00:00";
}

const char* const kData = "C:\\Work\\Data << Dir >>";
const char* const kSub = "   Sub << Dir >>";

class AbortTest : public RunFixture, public ::testing::WithParamInterface<AbortCase> {
 protected:
  AbortTest() {
    List({"DIR=C:\\Work\\Data", "DIR=C:\\Work\\More"});
    for (const char* f : {"Data/a.txt", "Data/Sub/b.txt", "Data/Sub/c.txt",
                          "Data/z.txt", "More/m.txt"})
      Source(std::string("Work/") + f, f);
  }
};

TEST_P(AbortTest, StopsAfterTheEntryInHand) {
  const AbortCase& c = GetParam();
  engine::RunOutcome outcome;
  if (c.abortAtPump < 0) {
    state_ = std::make_unique<engine::RunState>();
    state_->AbortFlag = true;
    view_ = std::make_unique<testing_support::RecordingView>(*state_);
    outcome = engine::BackupRun(Context(), *state_, *view_).RunBackup();
  } else {
    outcome = Run(c.abortAtPump);
  }
  EXPECT_EQ(outcome, c.abortAtPump == 0 ? engine::RunOutcome::Complete
                                        : engine::RunOutcome::Aborted);
  EXPECT_EQ(Body(), c.body);
  EXPECT_EQ(view_->pumps, c.pumps);
  EXPECT_EQ(state_->Depth, 0);
  // The medium holds what the report shows.
  const auto reported = [&](const std::string& line) {
    return std::find(c.body.begin(), c.body.end(), line) != c.body.end();
  };
  platform::Env* env = platform::Env::Default();
  EXPECT_TRUE(env->DirectoryExists("e:\\Data"));
  EXPECT_EQ(env->FileExists("e:\\Data\\a.txt"), reported(Copied(1, "a.txt")));
  EXPECT_EQ(env->DirectoryExists("e:\\Data\\Sub"), reported(kSub));
  EXPECT_EQ(env->FileExists("e:\\Data\\Sub\\b.txt"), reported(Copied(2, "b.txt")));
  EXPECT_EQ(env->FileExists("e:\\Data\\Sub\\c.txt"), reported(Copied(2, "c.txt")));
  EXPECT_EQ(env->FileExists("e:\\Data\\z.txt"), reported(Copied(1, "z.txt")));
  EXPECT_EQ(env->DirectoryExists("e:\\More"), reported("C:\\Work\\More << Dir >>"));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AbortTest,
    ::testing::Values(
        // Before the run: the first folder's listing stops at its "." entry.
        AbortCase{-1, {kData}, 0},
        AbortCase{1, {kData}, 1},   // in a listing: nothing of the folder is handled
        AbortCase{2, {kData}, 2},
        AbortCase{4, {kData, Copied(1, "a.txt")}, 4},
        // In a subfolder's listing: the subfolder and then its parent stop.
        AbortCase{5, {kData, Copied(1, "a.txt"), kSub}, 6},
        AbortCase{7, {kData, Copied(1, "a.txt"), kSub, Copied(2, "b.txt")}, 8},
        // After the last entry of a listed folder: the next one is not started.
        AbortCase{10,
                  {kData, Copied(1, "a.txt"), kSub, Copied(2, "b.txt"),
                   Copied(2, "c.txt"), Copied(1, "z.txt")},
                  10},
        AbortCase{0,
                  {kData, Copied(1, "a.txt"), kSub, Copied(2, "b.txt"),
                   Copied(2, "c.txt"), Copied(1, "z.txt"),
                   "C:\\Work\\More << Dir >>", Copied(1, "m.txt")},
                  12}));

// A stop asked for within a large file lets that file finish, whole, and
// stops the run after it; the window is served while the file is copied.
TEST_F(RunFixture, AnAbortWithinALargeFileFinishesThatFileFirst) {
  List({"DIR=C:\\Data"});
  const std::string big(std::size_t{32} << 20, 'b');
  Source("Data/big.bin", big);
  Source("Data/c.txt", "charlie");
  testing_support::WriteHostFile(drives_.Host('e', "Data/big.bin"), "old copy");
  // Pumps 1 and 2 list the folder; 3 comes once big.bin is handed to a
  // worker, and the view gets its turns while the run waits for it.
  EXPECT_EQ(Run(3), engine::RunOutcome::Aborted);
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", Copied(1, "big.bin")}));
  EXPECT_EQ(view_->pumps, 3);
  EXPECT_GT(view_->waitTurns, 0);
  EXPECT_EQ(Medium("Data/big.bin"), big);
  EXPECT_FALSE(TempLeftIn("e:\\Data"));
  EXPECT_FALSE(platform::Env::Default()->FileExists("e:\\Data\\c.txt"));
  EXPECT_FALSE(state_->SomeNotBackedUp);
}

}  // namespace
}  // namespace engine_tests
