// Listings that break off, as those of a failing disk do: of a source
// folder (what was read is backed up, the folder gets a cross line), and of
// a mirror folder on the medium (the run stops as a failing medium stops
// it).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "run_fixture.h"
#include "scoped_env.h"

namespace engine_tests {
namespace {

using Lines = std::vector<std::string>;

std::string Reason(int code) { return " (" + platform::SystemErrorText(code) + ")"; }

// Gives the first keep entries of a listing, then ends with error: the
// listing a disk gives that fails part way through a folder.
class BrokenOff : public platform::Listing {
 public:
  BrokenOff(std::unique_ptr<platform::Listing> whole, int keep, int error)
      : whole_(std::move(whole)), keep_(keep), error_(error) {}
  bool Next(platform::FindData* entry) override {
    if (keep_ == 0 || !whole_->Next(entry)) return false;
    --keep_;
    return true;
  }
  int Error() const override { return keep_ == 0 ? error_ : whole_->Error(); }

 private:
  std::unique_ptr<platform::Listing> whole_;
  int keep_;
  const int error_;
};

// The listings of pattern break off after keep entries with error; with
// keep below 0, FindFirst itself fails with it.
class BreakingDisk : public platform::EnvWrapper {
 public:
  BreakingDisk(std::string pattern, int keep, int error)
      : EnvWrapper(platform::Env::Default()), pattern_(std::move(pattern)), keep_(keep),
        error_(error) {}

  std::unique_ptr<platform::Listing> FindFirst(const std::string& p, std::int32_t m) override {
    failed_ = false;
    if (platform::cp932::FoldCase(p) != platform::cp932::FoldCase(pattern_))
      return target()->FindFirst(p, m);
    if (keep_ < 0) {
      failed_ = true;
      return nullptr;
    }
    auto whole = target()->FindFirst(p, m);
    if (!whole) return whole;
    return std::make_unique<BrokenOff>(std::move(whole), keep_, error_);
  }
  int LastError() override { return failed_ ? error_ : target()->LastError(); }
  // The run's end: its own error, not the listing's (Windows declines it).
  bool FlushDrive(char letter) override {
    failed_ = false;
    return target()->FlushDrive(letter);
  }

 private:
  const std::string pattern_;
  const int keep_;
  const int error_;
  // The copy pool's threads look their copies up too.
  static thread_local bool failed_;
  testing_support::ScopedEnv installed_{this};
};

thread_local bool BreakingDisk::failed_ = false;

struct BreakCase {
  const char* name;
  const char* pattern;
  int keep;  // entries before the error, "." and ".." among them
  int error;
  Lines lines;  // after "C:\Data << Dir >>"
  engine::RunOutcome outcome;
  std::vector<const char*> copied;  // of a.txt, b.txt, c.txt, Sub/d.txt
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class ListingBreakTest : public RunFixture, public ::testing::WithParamInterface<BreakCase> {};

const std::string kTime = " ★2004-01-20 09:00:00";
const std::string kIo = Reason(platform::kErrIoDevice);

TEST_P(ListingBreakTest, IsToldAndNothingIsTakenForComplete) {
  const BreakCase& c = GetParam();
  List({"DIR=C:\\Data"});
  for (const char* name : {"a.txt", "b.txt", "c.txt", "Sub/d.txt"})
    Source(std::string("Data/") + name, name);
  testing_support::MakeHostDirs(drives_.Host('e', "Data"));
  {
    BreakingDisk disk(c.pattern, c.keep, c.error);
    EXPECT_EQ(Run(), c.outcome);
  }
  Lines expected{"C:\\Data << Dir >>"};
  expected.insert(expected.end(), c.lines.begin(), c.lines.end());
  EXPECT_EQ(Body(), expected);
  EXPECT_TRUE(state_->SomeNotBackedUp);
  EXPECT_EQ(state_->WriteFailed, c.outcome == engine::RunOutcome::WriteFailed);
  if (state_->WriteFailed) {
    EXPECT_EQ(state_->WriteFailure, expected.back());
  }
  for (const char* name : {"a.txt", "b.txt", "c.txt", "Sub/d.txt"}) {
    const bool copied = std::find_if(c.copied.begin(), c.copied.end(), [&](const char* n) {
                          return std::string(n) == name;
                        }) != c.copied.end();
    EXPECT_EQ(platform::Env::Default()->FileExists(std::string("e:\\Data\\") + name), copied)
        << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Listings, ListingBreakTest,
    ::testing::Values(
        // Broken off after ".", "..", a.txt and b.txt.
        BreakCase{"SourceFolderPartWay", "C:\\Data\\*.*", 4, platform::kErrIoDevice,
                  {"C:\\Data ×一覧を最後まで読めない" + kIo, "   a.txt" + kTime,
                   "   b.txt" + kTime},
                  engine::RunOutcome::Complete, {"a.txt", "b.txt"}},
        BreakCase{"SubfolderBeforeItsFirstEntry", "C:\\Data\\Sub\\*.*", 2,
                  platform::kErrIoDevice,
                  {"   a.txt" + kTime, "   b.txt" + kTime, "   c.txt" + kTime,
                   "   Sub << Dir >>", "   Sub ×一覧を読めない" + kIo},
                  engine::RunOutcome::Complete, {"a.txt", "b.txt", "c.txt"}},
        BreakCase{"MirrorFolderPartWay", "e:\\Data\\*.*", 1, platform::kErrIoDevice,
                  {"   a.txt ×コピー先の一覧を読めない" + kIo},
                  engine::RunOutcome::WriteFailed, {}},
        BreakCase{"MirrorFolderAtOnce", "e:\\Data\\*.*", -1, platform::kErrIoDevice,
                  {"   a.txt ×コピー先の一覧を読めない" + kIo},
                  engine::RunOutcome::WriteFailed, {}},
        BreakCase{"MirrorFolderOfASubfolder", "e:\\Data\\Sub\\*.*", -1,
                  platform::kErrGenFailure,
                  {"   a.txt" + kTime, "   b.txt" + kTime, "   c.txt" + kTime,
                   "   Sub << Dir >>",
                   "     d.txt ×コピー先の一覧を読めない" + Reason(platform::kErrGenFailure)},
                  engine::RunOutcome::WriteFailed, {"a.txt", "b.txt", "c.txt"}}),
    [](const auto& row) { return std::string(row.param.name); });

class MirrorListingTest : public RunFixture {};

// A mirror folder that may not be listed is no failing medium: each copy is
// looked up on its own, and the run goes on.
TEST_F(MirrorListingTest, RefusedIsNoFailingMedium) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");
  Source("Data/b.txt", "bravo");
  testing_support::WriteHostFile(drives_.Host('e', "Data/b.txt"), "old b");
  testing_support::SetHostMTime(drives_.Host('e', "Data/b.txt"), kFileTime);
  {
    BreakingDisk disk("e:\\Data\\*.*", -1, platform::kErrAccessDenied);
    EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  }
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt" + kTime}));
  EXPECT_FALSE(state_->SomeNotBackedUp);
  EXPECT_EQ(Medium("Data/a.txt"), "alpha");
}

}  // namespace
}  // namespace engine_tests
