// What a run promises about its medium: one run at a time, only the medium
// it started with, and everything on it at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include "platform/error_codes.h"
#include "run_fixture.h"
#include "scoped_env.h"

namespace engine_tests {
namespace {

using Lines = std::vector<std::string>;

class RunGuaranteesTest : public RunFixture {};

TEST_F(RunGuaranteesTest, ARunWhileAnotherHoldsTheMediumWritesNothing) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");
  platform::Env* env = platform::Env::Default();
  {
    const auto other = env->LockDrive('e');
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Run(), engine::RunOutcome::MediumBusy);
    EXPECT_TRUE(view_->lines.empty());
    EXPECT_FALSE(env->DirectoryExists("e:\\Data"));
  }
  // Once the other lets go, the run goes ahead, and it lets go at its end.
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Medium("Data/a.txt"), "alpha");
  EXPECT_NE(env->LockDrive('e'), nullptr);
}

// What a copy broken off by a kill or a pulled medium leaves in a mirror
// folder: named exactly as the program names its temporary files.
const Lines kLeftovers = {"~mv00123401.tmp", "~mvabcdef99.tmp", "~mvcopy.tmp"};
// Names like them but not of that shape, which may be a user's.
const Lines kLookAlikes = {"~mv0012340.tmp", "~mv00123401.tmp.txt", "~mv0012340g.tmp",
                           "x~mv00123401.tmp", "~mv00123401.tm", "~mvcopy.tmp.bak"};

std::string ThisProcessTempName() {
#if defined(_WIN32)
  const unsigned pid = static_cast<unsigned>(_getpid());
#else
  const unsigned pid = static_cast<unsigned>(::getpid());
#endif
  char name[32];
  std::snprintf(name, sizeof name, "~mv%06x07.tmp", pid & 0xFFFFFFu);
  return name;
}

class LeftoversTest : public RunGuaranteesTest {
 protected:
  void SetUp() override {
    List({"DIR=C:\\Data"});
    Source("Data/a.txt", "alpha");
    Source("Data/Sub/b.txt", "bravo");
    for (const std::string& name : kLeftovers) Leave("Data/" + name);
    Leave("Data/Sub/~mv0a0b0c0d.tmp");
    for (const std::string& name : kLookAlikes) Leave("Data/" + name);
    Leave("Data/Sub/~MV00123401.TMP");  // not as the program writes it
    Leave("Data/" + ThisProcessTempName());  // a copy in hand, as far as a run can tell
    testing_support::MakeHostDirs(drives_.Host('e', "Data/~mv00fedcba.tmp"));
    Leave("~mv00123401.tmp");  // the root is no mirror folder here
    // A copy that had its attributes when it was broken off.
    ASSERT_TRUE(platform::Env::Default()->FileSetAttr("e:\\Data\\~mvabcdef99.tmp",
                                                      platform::faReadOnly));
  }
  void Leave(const std::string& relative) {
    testing_support::WriteHostFile(drives_.Host('e', relative), std::string(1000, 'x'));
  }
  static bool OnMedium(const std::string& path) {
    return platform::Env::Default()->FileExists(path) ||
           platform::Env::Default()->DirectoryExists(path);
  }
  void ExpectKept() {
    for (const std::string& name : kLookAlikes) EXPECT_TRUE(OnMedium("e:\\Data\\" + name)) << name;
    EXPECT_TRUE(OnMedium("e:\\Data\\Sub\\~MV00123401.TMP"));
    EXPECT_TRUE(OnMedium("e:\\Data\\" + ThisProcessTempName()));
    EXPECT_TRUE(OnMedium("e:\\Data\\~mv00fedcba.tmp"));
    EXPECT_TRUE(OnMedium("e:\\~mv00123401.tmp"));
  }
};

TEST_F(LeftoversTest, ARunDeletesTheLeftoversOfEarlierRunsAndNothingElse) {
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00",
                           "   Sub << Dir >>", "     b.txt ★2004-01-20 09:00:00"}));
  for (const std::string& name : kLeftovers) EXPECT_FALSE(OnMedium("e:\\Data\\" + name)) << name;
  EXPECT_FALSE(OnMedium("e:\\Data\\Sub\\~mv0a0b0c0d.tmp"));
  ExpectKept();
}

// A medium whose lock the run could not take (not for another run's): a
// leftover may be another copy's in hand, and stays.
class NoLock : public platform::EnvWrapper {
 public:
  NoLock() : EnvWrapper(platform::Env::Default()) {}
  std::unique_ptr<platform::DriveLock> LockDrive(char) override {
    refused_ = true;
    return nullptr;
  }
  int LastError() override {
    return std::exchange(refused_, false) ? platform::kErrAccessDenied : EnvWrapper::LastError();
  }

 private:
  bool refused_ = false;
  testing_support::ScopedEnv installed_{this};
};

TEST_F(LeftoversTest, OnlyARunThatHoldsTheMediumsLockDeletesThem) {
  {
    NoLock unlocked;
    EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  }
  for (const std::string& name : kLeftovers) EXPECT_TRUE(OnMedium("e:\\Data\\" + name)) << name;
  EXPECT_TRUE(OnMedium("e:\\Data\\Sub\\~mv0a0b0c0d.tmp"));
  ExpectKept();
}

// A restore's source is the medium: its leftovers are no backup, passed
// over without a line.
TEST_F(LeftoversTest, ARestorePassesOverTheLeftovers) {
  state_ = std::make_unique<engine::RunState>();
  view_ = std::make_unique<testing_support::RecordingView>(*state_, 0);
  EXPECT_EQ(engine::BackupRun(Context(), *state_, *view_).RestoreFolder("e:\\Data", "C:\\Back"),
            engine::RunOutcome::Complete);
  // Only the name of the program's shape in another case keeps its line.
  Lines crossed;
  for (const std::string& line : view_->lines)
    if (line.find("×") != std::string::npos) crossed.push_back(line);
  EXPECT_EQ(crossed, (Lines{"     ~MV00123401.TMP ×一時ファイルの名前"}));
  platform::Env* env = platform::Env::Default();
  for (const std::string& name : kLeftovers) EXPECT_FALSE(env->FileExists("C:\\Back\\" + name)) << name;
  EXPECT_TRUE(env->FileExists("C:\\Back\\~mv0012340.tmp"));
}

// The medium's root answers as another folder, or as none, from the moment
// a chosen source folder is looked at.
class MediumSwap : public platform::EnvWrapper {
 public:
  MediumSwap(std::string trigger, bool replaced)
      : EnvWrapper(platform::Env::Default()), trigger_(std::move(trigger)), replaced_(replaced) {}

  bool FolderIdentity(const std::string& path, platform::FolderId* id) override {
    if (path == trigger_) swapped_ = true;
    if (swapped_ && (path == "e:\\" || path == "E:\\")) {
      if (!replaced_) return false;
      if (!EnvWrapper::FolderIdentity(path, id)) return false;
      ++id->volume;
      return true;
    }
    return EnvWrapper::FolderIdentity(path, id);
  }

 private:
  std::string trigger_;
  bool replaced_;
  bool swapped_ = false;
  testing_support::ScopedEnv installed_{this};
};

struct SwapCase {
  const char* trigger;  // the source folder at whose look the medium changes
  bool replaced;        // another medium, else none
  Lines body;
};

void PrintTo(const SwapCase& c, std::ostream* os) {
  *os << (c.replaced ? "replaced at " : "gone at ") << ::testing::PrintToString(c.trigger);
}

class MediumSwapTest : public RunGuaranteesTest,
                       public ::testing::WithParamInterface<SwapCase> {};

TEST_P(MediumSwapTest, TheRunStopsAndWritesNoMore) {
  List({"DIR=C:\\Data", "DIR=C:\\More"});
  Source("Data/a.txt", "alpha");
  Source("Data/Sub/b.txt", "bravo");
  Source("More/m.txt", "mike");
  MediumSwap swap(GetParam().trigger, GetParam().replaced);
  EXPECT_EQ(Run(), engine::RunOutcome::WriteFailed);
  EXPECT_EQ(Body(), GetParam().body);
  EXPECT_EQ(state_->WriteFailure, Body().back());
  EXPECT_FALSE(platform::Env::Default()->DirectoryExists("e:\\More"));
}

INSTANTIATE_TEST_SUITE_P(
    BetweenListedFoldersOrBeforeAMirror, MediumSwapTest,
    ::testing::Values(
        SwapCase{"C:\\More", false,
                 {"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00", "   Sub << Dir >>",
                  "     b.txt ★2004-01-20 09:00:00",
                  "C:\\More ×バックアップ先のメディアが無い"}},
        SwapCase{"C:\\More", true,
                 {"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00", "   Sub << Dir >>",
                  "     b.txt ★2004-01-20 09:00:00",
                  "C:\\More ×バックアップ先のメディアが無い"}},
        // The walk looks at a subfolder as a possible medium before its mirror.
        SwapCase{"C:\\Data\\Sub", false,
                 {"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00",
                  "   Sub ×バックアップ先のメディアが無い"}}));

// A copy in hand whose put in place fails with a chosen error, the medium
// gone from that moment or still there.
class ReplaceFails : public platform::EnvWrapper {
 public:
  ReplaceFails(int error, bool mediumGoes)
      : EnvWrapper(platform::Env::Default()), error_(error), mediumGoes_(mediumGoes) {}
  bool FileReplace(const std::string&, const std::string&) override {
    failed_ = true;
    gone_ = mediumGoes_;
    return false;
  }
  int LastError() override { return failed_ ? error_ : EnvWrapper::LastError(); }
  bool FolderIdentity(const std::string& path, platform::FolderId* id) override {
    failed_ = false;
    if (gone_ && (path == "e:\\" || path == "E:\\")) return false;
    return EnvWrapper::FolderIdentity(path, id);
  }

 private:
  int error_;
  bool mediumGoes_;
  bool failed_ = false;
  bool gone_ = false;
  testing_support::ScopedEnv installed_{this};
};

// Whatever the failing call said, a copy that fails on a medium that has
// gone says the medium is not there, and the run stops; on a medium still
// there the call's own answer is the reason.
TEST_F(RunGuaranteesTest, ACopyThatFailsOnAGoneMediumSaysItIsGone) {
  List({"DIR=C:\\Data", "DIR=C:\\More"});
  Source("Data/a.txt", "alpha");
  Source("More/m.txt", "mike");
  // 1167: a Windows code outside the program's table (device not connected).
  const int errors[] = {platform::kErrPathNotFound, platform::kErrNotReady,
                        platform::kErrGenFailure, platform::kErrIoDevice,
                        platform::kErrAccessDenied, 1167};
  for (const int error : errors) {
    {
      ReplaceFails fails(error, true);
      EXPECT_EQ(Run(), engine::RunOutcome::WriteFailed) << error;
      EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ×バックアップ先のメディアが無い"}))
          << error;
      EXPECT_EQ(state_->WriteFailure, Body().back());
      EXPECT_FALSE(state_->Flushed);
    }
    EXPECT_FALSE(TempLeftIn("e:\\Data")) << error;
    EXPECT_FALSE(platform::Env::Default()->DirectoryExists("e:\\More")) << error;
  }
  ReplaceFails fails(platform::kErrAccessDenied, false);
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  const std::string denied = " ×オープン失敗 (ﾌｧｲﾙへのｱｸｾｽが拒否されました)";
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt" + denied, "C:\\More << Dir >>",
                           "   m.txt" + denied}));
}

// The medium's flush answers with a chosen error.
class FlushFails : public platform::EnvWrapper {
 public:
  explicit FlushFails(int error) : EnvWrapper(platform::Env::Default()), error_(error) {}
  bool FlushDrive(char letter) override {
    ++flushes;
    last = letter;
    failed_ = true;
    return false;
  }
  int LastError() override { return failed_ ? error_ : EnvWrapper::LastError(); }
  bool FolderIdentity(const std::string& path, platform::FolderId* id) override {
    failed_ = false;
    return EnvWrapper::FolderIdentity(path, id);
  }
  int flushes = 0;
  char last = 0;

 private:
  int error_;
  bool failed_ = false;
  testing_support::ScopedEnv installed_{this};
};

TEST_F(RunGuaranteesTest, AFailedFinalFlushStopsTheRunAndAnUnsupportedOneDoesNot) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");
  {
    FlushFails flush(platform::kErrNotSupported);
    EXPECT_EQ(Run(), engine::RunOutcome::Complete);
    EXPECT_EQ(flush.flushes, 1);
    EXPECT_EQ(flush.last, 'e');
    EXPECT_FALSE(state_->SomeNotBackedUp);
    // Each copy was flushed instead.
    EXPECT_TRUE(state_->Flushed);
  }
  Source("Data/b.txt", "bravo");
  FlushFails flush(platform::kErrNotReady);
  EXPECT_EQ(Run(), engine::RunOutcome::WriteFailed);
  EXPECT_FALSE(state_->Flushed);
  ASSERT_FALSE(Body().empty());
  EXPECT_EQ(state_->WriteFailure, Body().back());
  EXPECT_NE(Body().back().find("×書込み失敗"), std::string::npos) << Body().back();
}

TEST_F(RunGuaranteesTest, AnAbortedRunIsFlushedToo) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");
  Source("Data/b.txt", "bravo");
  FlushFails flush(platform::kErrNotSupported);
  EXPECT_EQ(Run(1), engine::RunOutcome::Aborted);
  EXPECT_EQ(flush.flushes, 1);
  EXPECT_TRUE(state_->Flushed);
}

// A listed folder whose look fails with a chosen error.
class ListedLookFails : public platform::EnvWrapper {
 public:
  explicit ListedLookFails(int error) : EnvWrapper(platform::Env::Default()), error_(error) {}
  bool FolderIdentity(const std::string& path, platform::FolderId* id) override {
    failed_ = path == "C:\\Data";
    return !failed_ && EnvWrapper::FolderIdentity(path, id);
  }
  int LastError() override { return failed_ ? error_ : EnvWrapper::LastError(); }

 private:
  int error_;
  bool failed_ = false;
  testing_support::ScopedEnv installed_{this};
};

struct LookCase {
  int error;
  bool reported;  // else passed over as a folder that is not there
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << "error " << c.error; }

class ListedLookTest : public RunGuaranteesTest,
                       public ::testing::WithParamInterface<LookCase> {};

TEST_P(ListedLookTest, AFolderThatIsThereButCannotBeLookedAtIsReported) {
  List({"DIR=C:\\Data", "DIR=C:\\More"});
  Source("Data/a.txt", "alpha");
  Source("More/m.txt", "mike");
  ListedLookFails fails(GetParam().error);
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(state_->SomeNotBackedUp, GetParam().reported);
  ASSERT_EQ(Body().size(), GetParam().reported ? 3u : 2u);
  if (GetParam().reported) {
    EXPECT_TRUE(Body()[0].starts_with("C:\\Data ×属性を読めない (")) << Body()[0];
  }
  EXPECT_EQ(Body().back(), "   m.txt ★2004-01-20 09:00:00");
}

INSTANTIATE_TEST_SUITE_P(ByError, ListedLookTest,
                         ::testing::Values(LookCase{platform::kErrIoDevice, true},
                                           LookCase{platform::kErrAccessDenied, true},
                                           LookCase{platform::kErrPathNotFound, false},
                                           LookCase{platform::kErrFileNotFound, false},
                                           LookCase{platform::kErrNotReady, false}));

}  // namespace
}  // namespace engine_tests
