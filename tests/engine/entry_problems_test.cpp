/*
 * Runs backups of C:\Data over entries that go wrong in turn: links and special files, names the
 * medium refuses, a source deleted mid-run, times outside the DOS range, and failing reads, writes
 * or system copies. Each EnvWrapper subclass installs itself for its lifetime through its
 * ScopedEnv member and bends single calls. Each test then checks the report lines, the run outcome
 * and what ended up on drive e.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "fatal_capture.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "run_fixture.h"
#include "scoped_env.h"

namespace engine_tests {
namespace {

using Lines = std::vector<std::string>;
using testing_support::Utf8;
namespace fs = std::filesystem;

class EntryProblemsTest : public RunFixture {
 protected:
  EntryProblemsTest() { List({"DIR=C:\\Data"}); }
  std::string Host(const char* relative) const { return drives_.Host('c', relative); }
};

TEST_F(EntryProblemsTest, EntriesThatAreNoPlainFilesAreReportedAndPassedOver) {
  Source("Data/a.txt", "alpha");
  Source("Other/inside.txt", "far away");
  // The file link is followed and copied. The folder link, the dangling link and the FIFO each get
  // a reason line and leave nothing on the medium.
  ASSERT_EQ(symlink("a.txt", Host("Data/b-file-link").c_str()), 0);
  ASSERT_EQ(symlink("../Other", Host("Data/c-folder-link").c_str()), 0);
  ASSERT_EQ(symlink("missing", Host("Data/d-dangling").c_str()), 0);
  ASSERT_EQ(mkfifo(Host("Data/e-fifo").c_str(), 0644), 0);
  Source("Data/z.txt", "last");

  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{
                        "C:\\Data << Dir >>",
                        "   a.txt ★2004-01-20 09:00:00",
                        "   b-file-link ★2004-01-20 09:00:00",
                        "   c-folder-link ×フォルダへのリンク",
                        "   d-dangling ×リンク先が無い",
                        "   e-fifo ×特殊ファイル",
                        "   z.txt ★2004-01-20 09:00:00",
                    }));
  EXPECT_EQ(Medium("Data/b-file-link"), "alpha");
  EXPECT_FALSE(fs::exists(fs::symlink_status(drives_.Host('e', "Data/c-folder-link"))));
  EXPECT_FALSE(fs::exists(fs::symlink_status(drives_.Host('e', "Data/e-fifo"))));
}

// A medium whose file system holds no ":" in a name, as the Env tells it:
// its paths with one fail with 123, as Windows fails for them.
class NoColonMedium : public platform::EnvWrapper {
 public:
  NoColonMedium() : EnvWrapper(platform::Env::Default()) {}

  std::unique_ptr<platform::Listing> FindFirst(const std::string& p, std::int32_t m) override {
    return Refused(p) ? nullptr : target()->FindFirst(p, m);
  }
  bool CreateDir(const std::string& p) override { return !Refused(p) && target()->CreateDir(p); }
  std::int32_t FileCreate(const std::string& p, platform::Share s) override {
    return Refused(p) ? -1 : target()->FileCreate(p, s);
  }
  bool FileReplace(const std::string& f, const std::string& t) override {
    return !Refused(t) && target()->FileReplace(f, t);
  }
  // Answers the invalid-name code only right after a refused call. Every check sets refused_, so
  // after a later allowed call the wrapped Env's code comes through again.
  int LastError() override { return refused_ ? platform::kErrInvalidName : target()->LastError(); }

 private:
  bool Refused(const std::string& path) {
    // OR-ing 0x20 folds an upper-case drive letter to lower case, so paths on both E: and e: are
    // checked. Paths on other drives, such as the source on c:, always pass.
    refused_ = (path[0] | 0x20) == 'e' && path.find("〓U+003A〓") != std::string::npos;
    return refused_;
  }

  bool refused_ = false;
  testing_support::ScopedEnv installed_{this};
};

TEST_F(EntryProblemsTest, NamesTheMediumCannotHoldAreReportedAndPassedOver) {
  List({"DIR=C:\\Other\\x〓U+003A〓y"});
  Source("Data/a:b.txt", "a colon");
  Source("Data/c:d/inside.txt", "in a folder with a colon");
  Source(Utf8(u8"Data/caf\u00e9.txt"), "held by every medium");
  Source("Other/x:y/listed.txt", "in a listed folder with a colon");
  NoColonMedium medium;

  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{
                        "C:\\Data << Dir >>",
                        "   a〓U+003A〓b.txt ×コピー先で使えない名前",
                        "   caf〓U+00E9〓.txt ★2004-01-20 09:00:00",
                        "   c〓U+003A〓d ×コピー先で使えない名前",
                        "C:\\Other\\x〓U+003A〓y ×コピー先で使えない名前",
                    }));
  EXPECT_TRUE(state_->SomeNotBackedUp);
  EXPECT_EQ(Medium(Utf8(u8"Data/caf\u00e9.txt")), "held by every medium");
  // The medium root holds only Data, and Data holds only the accented file. Neither the refused
  // file, the refused folder nor the refused listed folder left anything behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(drives_.Host('e')), {}), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(drives_.Host('e', "Data")), {}), 1);
}

TEST_F(EntryProblemsTest, ASourceGoneSinceTheListingLeavesTheCopyAlone) {
  Source("Data/a.txt", "alpha");
  Source("Data/b.txt", "bravo, newer", {2004, 1, 23, 0, 0, 0});
  Source("Data/c.txt", "charlie");
  testing_support::WriteHostFile(drives_.Host('e', "Data/b.txt"), "old copy");
  // A fresh state and view are made here so that the pump hook is set on the view that the
  // hand-built BackupRun below uses.
  state_ = std::make_unique<engine::RunState>();
  view_ = std::make_unique<testing_support::RecordingView>(*state_);
  view_->onPump = [&](int pump) {
    // Deleting at the third pump, after the listing, leaves b.txt listed but gone when its copy is
    // due. The older copy on the medium must survive.
    if (pump == 3) std::filesystem::remove(Host("Data/b.txt"));  // listing done
  };
  EXPECT_EQ(engine::BackupRun(Context(), *state_, *view_).RunBackup(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00",
                           "   b.txt ×コピー元が無い", "   c.txt ★2004-01-20 09:00:00"}));
  EXPECT_EQ(Medium("Data/b.txt"), "old copy");
}

TEST_F(EntryProblemsTest, TimesOutsideTheDosRangeTakeTheNearestOne) {
  Source("Data/early.txt", "from 1970", {1970, 6, 1, 12, 0, 0});
  Source("Data/late.txt", "from 2200", {2200, 1, 1, 0, 0, 0});
  Run();
  // The DOS range ends at 2107-12-31 23:59:58 because DOS times keep seconds in two-second steps.
  // So 1970 clamps up to 1980-01-01 00:00:00, and 2200 clamps down to that end.
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   early.txt ★1980-01-01 00:00:00",
                           "   late.txt ★2107-12-31 23:59:58"}));
  EXPECT_EQ(Medium("Data/early.txt"), "from 1970");
  EXPECT_EQ(Medium("Data/late.txt"), "from 2200");
  EXPECT_EQ(Find("e:\\Data\\early.txt").Time, platform::ToDos(platform::DosMin()));
  EXPECT_EQ(Find("e:\\Data\\late.txt").Time, platform::ToDos(platform::DosMax()));
  // The second run compares against the clamped times now stored with the copies, so it copies
  // neither file again and prints only the folder line.
  Run();
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>"}));
}

// Reads and writes fail after a given number of bytes: a read once, with an
// error; writes with a short count, as on a full medium. The system's copy
// moves systemMoves bytes and declines the rest, so that the faults meet
// the read and write loop.
class FailingCopy : public platform::EnvWrapper {
 public:
  FailingCopy() : EnvWrapper(platform::Env::Default()) {}

  // A read that asks for more than the remaining budget fails once. If reads ask for 16384 bytes,
  // a budget of 16384 lets the first read through, leaves 0, and fails the second.
  std::int64_t readBudget = -1;   // bytes; -1 no limit
  std::int64_t writeBudget = -1;
  std::int64_t systemMoves = 0;   // -1: all that the system moves
  bool movesInPieces = false;     // systemMoves at every call, never declining

  std::int64_t FileCopyData(std::int32_t in, std::int32_t out, std::int64_t count) override {
    if (systemMoves < 0) return target()->FileCopyData(in, out, count);
    // Declines when set to move nothing, or when this source already had its one move. With
    // movesInPieces set, every call moves instead.
    if (systemMoves == 0 || (in == declinedFrom_ && !movesInPieces)) return 0;
    declinedFrom_ = in;  // the next call on this source declines
    std::vector<char> buffer(static_cast<std::size_t>(std::min(systemMoves, count)));
    // Reads through target() directly, so the read budget counts only the reads of the engine's
    // own loop, not those made for this copy.
    const std::int32_t got =
        target()->FileRead(in, buffer.data(), static_cast<std::int32_t>(buffer.size()));
    return got > 0 ? target()->FileWrite(out, buffer.data(), got) : 0;
  }
  bool FileClose(std::int32_t h) override {
    // Forgets the declined source when its handle closes, so a later file that gets the same
    // handle number is offered one move again.
    if (h == declinedFrom_) declinedFrom_ = -1;
    return target()->FileClose(h);
  }

  std::int32_t FileRead(std::int32_t h, void* b, std::int32_t n) override {
    if (readBudget >= 0 && readBudget < n) {
      // Resetting to -1 makes the failure happen only once. error_ keeps the code for LastError
      // until the next read or write call clears it.
      readBudget = -1;  // one failure, then reads work again
      error_ = platform::kErrIoDevice;
      return -1;
    }
    if (readBudget >= 0) readBudget -= n;
    error_ = 0;
    return target()->FileRead(h, b, n);
  }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    // Cuts the count to what is left, giving a short write as on a full medium. Once the budget
    // reaches 0, it returns 0 without writing anything.
    if (writeBudget >= 0 && writeBudget < n) n = static_cast<std::int32_t>(writeBudget);
    if (writeBudget >= 0) writeBudget -= n;
    error_ = 0;
    return n == 0 ? 0 : target()->FileWrite(h, b, n);
  }
  int LastError() override { return error_ != 0 ? error_ : target()->LastError(); }

 private:
  int error_ = 0;
  std::int32_t declinedFrom_ = -1;
  testing_support::ScopedEnv installed_{this};
};

TEST_F(EntryProblemsTest, AReadErrorRemovesThePartialCopyAndGoesOn) {
  Source("Data/a.bin", std::string(40000, 'a'));
  Source("Data/b.txt", "bravo");
  FailingCopy failing;
  failing.readBudget = 16384;  // the second read fails
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>",
                           "   a.bin ×読込み失敗 (" + platform::SystemErrorText(platform::kErrIoDevice) + ")",
                           "   b.txt ★2004-01-20 09:00:00"}));
  EXPECT_FALSE(platform::Env::Default()->FileExists("e:\\Data\\a.bin"));
}

// Bytes that differ by their place, so that a piece copied twice or left
// out shows.
std::string Numbered(std::size_t size) {
  std::string text;
  // Appends the decimal counters with commas until the text is long enough, then cuts it to
  // exactly size bytes. For example, Numbered(5) builds "0,1,2," and cuts it to "0,1,2".
  for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + ",";
  text.resize(size);
  return text;
}

struct SystemCopyCase {
  const char* name;
  std::int64_t systemMoves;
  bool inPieces = false;
};

void PrintTo(const SystemCopyCase& c, std::ostream* os) { *os << c.name; }

class SystemCopyTest : public EntryProblemsTest,
                       public ::testing::WithParamInterface<SystemCopyCase> {};

TEST_P(SystemCopyTest, TheLoopFinishesWhatTheSystemLeaves) {
  const std::string content = Numbered(40000);
  Source("Data/a.bin", content);
  Source("Data/empty.txt", "");
  // A read-only source over an existing older copy: whichever way the bytes moved, the copy must
  // be replaced and must end with the read-only and archive bits.
  ASSERT_TRUE(platform::Env::Default()->FileSetAttr("c:\\Data\\a.bin", platform::faReadOnly));
  testing_support::WriteHostFile(drives_.Host('e', "Data/a.bin"), "old copy");
  FailingCopy copy;
  copy.systemMoves = GetParam().systemMoves;
  copy.movesInPieces = GetParam().inPieces;
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.bin ★2004-01-20 09:00:00",
                           "   empty.txt ★2004-01-20 09:00:00"}));
  EXPECT_EQ(Medium("Data/a.bin"), content);
  EXPECT_EQ(Medium("Data/empty.txt"), "");
  EXPECT_EQ(Find("e:\\Data\\a.bin").Attr, platform::faReadOnly | platform::faArchive);
  Run();
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>"}));
}

// The cases range from the system moving everything, through declining at once or moving part of a
// buffer or more than one, to moving a piece at every call.
INSTANTIATE_TEST_SUITE_P(
    Moves, SystemCopyTest,
    ::testing::Values(SystemCopyCase{"AllThatTheSystemMoves", -1},
                      SystemCopyCase{"NothingTheSystemDeclines", 0},
                      SystemCopyCase{"PartOfABuffer", 100},
                      SystemCopyCase{"MoreThanABuffer", 20000},
                      SystemCopyCase{"AllButTheEnd", 40000},
                      SystemCopyCase{"InPiecesLessThanAsked", 7000, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EntryProblemsTest, AReadErrorAfterTheSystemStoppedIsReported) {
  Source("Data/a.bin", std::string(60000, 'a'));
  FailingCopy failing;
  // FileCopyData reads past the budget, so only the loop's reads draw on the 16384 bytes left for
  // the rest of the file.
  failing.systemMoves = 20000;
  failing.readBudget = 16384;  // the loop's second read fails
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>",
                           "   a.bin ×読込み失敗 (" + platform::SystemErrorText(platform::kErrIoDevice) + ")"}));
  EXPECT_FALSE(platform::Env::Default()->FileExists("e:\\Data\\a.bin"));
  EXPECT_FALSE(TempLeftIn("e:\\Data"));
}

TEST_F(EntryProblemsTest, AFullMediumKeepsThePreviousCopyAndStopsTheRun) {
  List({"DIR=C:\\More"});
  Source("Data/a.txt", "alpha");
  Source("Data/b.bin", std::string(40000, 'b'));
  Source("Data/c.txt", "charlie");
  Source("More/m.txt", "mike");
  testing_support::WriteHostFile(drives_.Host('e', "Data/b.bin"), "old copy");
  FailingCopy failing;
  // "alpha" uses 5 bytes of the budget, leaving 20000 for the 40000-byte b.bin, whose write then
  // comes up short.
  failing.writeBudget = 5 + 20000;  // a.txt fits, b.bin does not
  EXPECT_EQ(Run(), engine::RunOutcome::WriteFailed);
  const std::string failure = "   b.bin ×書込み失敗 (ﾃﾞｨｽｸがいっぱいです) 前のコピーを残した";
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00", failure}));
  // A write failure sets WriteFailed and keeps the reason line but leaves AbortFlag clear. The
  // outcome is WriteFailed rather than Complete.
  EXPECT_TRUE(state_->WriteFailed);
  EXPECT_EQ(state_->WriteFailure, failure);
  EXPECT_FALSE(state_->AbortFlag);
  EXPECT_EQ(Medium("Data/a.txt"), "alpha");
  EXPECT_EQ(Medium("Data/b.bin"), "old copy");
  EXPECT_FALSE(TempLeftIn("e:\\Data"));
  // The run stopped after b.bin: c.txt was not copied, and the later listed folder More was never
  // made.
  EXPECT_FALSE(platform::Env::Default()->FileExists("e:\\Data\\c.txt"));
  EXPECT_FALSE(platform::Env::Default()->DirectoryExists("e:\\More"));
  // The walk may have handled c.txt before it heard of b.bin's failure;
  // each handled entry had its turn of the view.
  EXPECT_GE(view_->pumps, 3 + 2);
  // Every pump past the first three came with a gauge refresh.
  EXPECT_EQ(view_->gaugeRefreshes, view_->pumps - 3);
}

}  // namespace
}  // namespace engine_tests
