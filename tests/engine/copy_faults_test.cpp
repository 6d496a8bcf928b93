// Faults in the copy of one file, injected through the Env: which of them
// cost that entry alone and which stop the run, the flush before a copy
// takes an older one's place, and what a medium cannot keep.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/error_codes.h"
#include "platform/errors.h"
#include "run_fixture.h"
#include "scoped_env.h"

namespace engine_tests {
namespace {

using Lines = std::vector<std::string>;

std::string Reason(int code) { return " (" + platform::SystemErrorText(code) + ")"; }

// Fails one call of the copy of the source whose path ends with "\b.txt",
// with error, or changes its stamp while it is copied.
class FaultyCopyEnv : public platform::EnvWrapper {
 public:
  enum class Call {
    OpenSource, CreateTemp, LimitAccess, Write, SetDate, Flush, SetAttr, Replace, Stamp };
  FaultyCopyEnv(Call call, int error)
      : EnvWrapper(platform::Env::Default()), call_(call), error_(error) {}

  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    inFaulty_ = p.ends_with("\\b.txt");
    if (inFaulty_ && call_ == Call::OpenSource) return Fail(-1);
    const std::int32_t h = target()->FileOpen(p, a, s);
    if (inFaulty_) source_ = h;
    return h;
  }
  std::int32_t FileCreate(const std::string& p, platform::Share s) override {
    if (inFaulty_ && call_ == Call::CreateTemp) return Fail(-1);
    return target()->FileCreate(p, s);
  }
  bool FileLimitAccess(std::int32_t o, std::int32_t i) override {
    if (inFaulty_ && call_ == Call::LimitAccess) return Fail(false);
    return target()->FileLimitAccess(o, i);
  }
  std::int64_t FileCopyData(std::int32_t i, std::int32_t o, std::int64_t n) override {
    if (inFaulty_ && call_ == Call::Write) return Fail(0);
    return target()->FileCopyData(i, o, n);
  }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    if (inFaulty_ && call_ == Call::Write) return Fail(-1);
    return target()->FileWrite(h, b, n);
  }
  bool FileSetExactDate(std::int32_t h, platform::DosDateTime t, std::int64_t m) override {
    if (inFaulty_ && call_ == Call::SetDate) return Fail(false);
    return target()->FileSetExactDate(h, t, m);
  }
  bool FileFlush(std::int32_t h) override {
    if (inFaulty_ && call_ == Call::Flush) return Fail(false);
    return target()->FileFlush(h);
  }
  // The source is hidden, so that its copy is given attributes.
  bool FileGetInfo(std::int32_t h, platform::DosDateTime* t, std::int64_t* n,
                   std::int32_t* a) override {
    const bool ok = target()->FileGetInfo(h, t, n, a);
    if (ok && a != nullptr && inFaulty_ && call_ == Call::SetAttr && h == source_)
      *a |= platform::faHidden;
    return ok;
  }
  bool FileSetAttr(const std::string& p, std::int32_t a) override {
    if (inFaulty_ && call_ == Call::SetAttr && !p.ends_with("\\b.txt")) return Fail(false);
    return target()->FileSetAttr(p, a);
  }
  bool FileReplace(const std::string& f, const std::string& t) override {
    if (inFaulty_ && call_ == Call::Replace) return Fail(false);
    return target()->FileReplace(f, t);
  }
  // The second look at the source sees a rewrite of the same size within
  // the same second.
  bool FileGetStamp(std::int32_t h, platform::FileStamp* s) override {
    const bool ok = target()->FileGetStamp(h, s);
    if (ok && inFaulty_ && call_ == Call::Stamp && h == source_ && stamps_++ > 0) s->modified += 1;
    return ok;
  }
  int LastError() override { return failed_ ? error_ : target()->LastError(); }
  // The run's end: its own error, not the fault's (Windows declines it).
  bool FlushDrive(char letter) override {
    failed_ = false;
    return target()->FlushDrive(letter);
  }

 private:
  template <class T>
  T Fail(T result) {
    failed_ = true;
    return result;
  }

  Call call_;
  int error_;
  bool inFaulty_ = false;
  bool failed_ = false;
  std::int32_t source_ = -1;
  int stamps_ = 0;
  testing_support::ScopedEnv installed_{this};
};

class CopyFaultsTest : public RunFixture {
 protected:
  // a.txt and c.txt new; b.txt changed since its copy "old b".
  void ThreeFiles() {
    List({"DIR=C:\\Data"});
    Source("Data/a.txt", "alpha");
    Source("Data/b.txt", "bravo, newer");
    Source("Data/c.txt", "charlie");
    testing_support::WriteHostFile(drives_.Host('e', "Data/b.txt"), "old b");
  }
};

struct FaultCase {
  const char* name;
  FaultyCopyEnv::Call call;
  int error;
  std::string reason;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class EntryFaultTest : public CopyFaultsTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EntryFaultTest, IsALineOfItsEntryAndTheRunGoesOn) {
  ThreeFiles();
  {
    FaultyCopyEnv faulty(GetParam().call, GetParam().error);
    EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  }
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00",
                           "   b.txt ×" + GetParam().reason + " 前のコピーを残した",
                           "   c.txt ★2004-01-20 09:00:00"}));
  EXPECT_TRUE(state_->SomeNotBackedUp);
  EXPECT_FALSE(state_->WriteFailed);
  EXPECT_EQ(Medium("Data/b.txt"), "old b");
  EXPECT_EQ(Medium("Data/c.txt"), "charlie");
  EXPECT_FALSE(TempLeftIn("e:\\Data"));

  // Nothing is left behind that the next run would stumble on.
  Run();
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   b.txt ★2004-01-20 09:00:00"}));
  EXPECT_EQ(Medium("Data/b.txt"), "bravo, newer");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EntryFaultTest,
    ::testing::Values(
        FaultCase{"SourceHeld", FaultyCopyEnv::Call::OpenSource, platform::kErrSharingViolation,
                  "オープン失敗" + Reason(platform::kErrSharingViolation)},
        FaultCase{"SourceNoFile", FaultyCopyEnv::Call::OpenSource, platform::kErrAccessDenied,
                  "オープン失敗" + Reason(platform::kErrAccessDenied)},
        FaultCase{"TempNotCreated", FaultyCopyEnv::Call::CreateTemp, platform::kErrAccessDenied,
                  "オープン失敗" + Reason(platform::kErrAccessDenied)},
        FaultCase{"AccessNotLimited", FaultyCopyEnv::Call::LimitAccess,
                  platform::kErrAccessDenied,
                  "アクセス権を設定できない" + Reason(platform::kErrAccessDenied)},
        FaultCase{"AccessNotSupported", FaultyCopyEnv::Call::LimitAccess,
                  platform::kErrNotSupported,
                  "アクセス権を設定できない" + Reason(platform::kErrNotSupported)},
        FaultCase{"AttributesNotSupported", FaultyCopyEnv::Call::SetAttr,
                  platform::kErrNotSupported,
                  "属性を設定できない" + Reason(platform::kErrNotSupported)},
        FaultCase{"NotReplaced", FaultyCopyEnv::Call::Replace, platform::kErrAccessDenied,
                  "オープン失敗" + Reason(platform::kErrAccessDenied)},
        FaultCase{"RewrittenAtTheSameSize", FaultyCopyEnv::Call::Stamp, 0,
                  "コピー中に変更された"}),
    [](const auto& row) { return std::string(row.param.name); });

class MediumFaultTest : public CopyFaultsTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(MediumFaultTest, StopsTheRunAndKeepsThePreviousCopy) {
  ThreeFiles();
  {
    FaultyCopyEnv faulty(GetParam().call, GetParam().error);
    EXPECT_EQ(Run(), engine::RunOutcome::WriteFailed);
  }
  const std::string failed = "   b.txt ×書込み失敗" + Reason(GetParam().error) + " 前のコピーを残した";
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00", failed}));
  EXPECT_EQ(state_->WriteFailure, failed);
  EXPECT_EQ(Medium("Data/b.txt"), "old b");
  EXPECT_FALSE(TempLeftIn("e:\\Data"));
  EXPECT_FALSE(platform::Env::Default()->FileExists("e:\\Data\\c.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MediumFaultTest,
    ::testing::Values(
        FaultCase{"WriteProtected", FaultyCopyEnv::Call::Write, platform::kErrWriteProtect, {}},
        FaultCase{"WriteProtectedAtCreate", FaultyCopyEnv::Call::CreateTemp,
                  platform::kErrWriteProtect, {}},
        FaultCase{"FailingAtWrite", FaultyCopyEnv::Call::Write, platform::kErrIoDevice, {}},
        FaultCase{"FailingAtFlush", FaultyCopyEnv::Call::Flush, platform::kErrIoDevice, {}},
        // What is refused as writes are, not as unsupported.
        FaultCase{"WriteProtectedAtAccess", FaultyCopyEnv::Call::LimitAccess,
                  platform::kErrWriteProtect, {}},
        FaultCase{"FailingAtAccess", FaultyCopyEnv::Call::LimitAccess, platform::kErrIoDevice, {}},
        FaultCase{"WriteProtectedAtDate", FaultyCopyEnv::Call::SetDate,
                  platform::kErrWriteProtect, {}},
        FaultCase{"FailingAtDate", FaultyCopyEnv::Call::SetDate, platform::kErrIoDevice, {}},
        FaultCase{"WriteProtectedAtAttributes", FaultyCopyEnv::Call::SetAttr,
                  platform::kErrWriteProtect, {}},
        FaultCase{"FailingAtAttributes", FaultyCopyEnv::Call::SetAttr, platform::kErrIoDevice,
                  {}},
        FaultCase{"NotReadyAtReplace", FaultyCopyEnv::Call::Replace, platform::kErrNotReady,
                  {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Records the order of the calls on the temporary file.
class CallOrderEnv : public platform::EnvWrapper {
 public:
  CallOrderEnv() : EnvWrapper(platform::Env::Default()) {}
  std::int32_t FileCreate(const std::string& p, platform::Share s) override {
    temp_ = target()->FileCreate(p, s);
    return temp_;
  }
  bool FileFlush(std::int32_t h) override {
    if (h == temp_) calls.push_back("flush");
    return target()->FileFlush(h);
  }
  bool FileClose(std::int32_t h) override {
    if (h == temp_) {
      calls.push_back("close");
      temp_ = -1;  // its number may come back for a source
    }
    return target()->FileClose(h);
  }
  bool FileReplace(const std::string& f, const std::string& t) override {
    calls.push_back("replace " + t.substr(t.rfind('\\') + 1));
    return target()->FileReplace(f, t);
  }
  std::vector<std::string> calls;

 private:
  std::int32_t temp_ = -1;
  testing_support::ScopedEnv installed_{this};
};

TEST_F(CopyFaultsTest, ACopyIsFlushedBeforeItTakesTheOlderOnesPlace) {
  List({"DIR=C:\\Data"});
  Source("Data/b.txt", "bravo, newer");
  Source("Data/n.txt", "new");
  testing_support::WriteHostFile(drives_.Host('e', "Data/b.txt"), "old b");
  CallOrderEnv recorded;
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
#if defined(_WIN32)
  // No flush of the whole drive for a user here: every copy is flushed.
  const Lines newFile{"flush", "close", "replace n.txt"};
#else
  // The run's end flushes the drive for copies that replace nothing.
  const Lines newFile{"close", "replace n.txt"};
#endif
  Lines expected{"flush", "close", "replace b.txt"};
  expected.insert(expected.end(), newFile.begin(), newFile.end());
  EXPECT_EQ(recorded.calls, expected);
}

// A medium that keeps no attributes but archive and, optionally, no times.
class ForgetfulMediumEnv : public platform::EnvWrapper {
 public:
  explicit ForgetfulMediumEnv(bool keepsTimes)
      : EnvWrapper(platform::Env::Default()), keepsTimes_(keepsTimes) {}
  platform::DriveKeeps WhatDriveKeeps(char letter) override {
    platform::DriveKeeps keeps = target()->WhatDriveKeeps(letter);
    if (letter == 'e' || letter == 'E') keeps.attributes = platform::faArchive;
    return keeps;
  }
  bool FileSetExactDate(std::int32_t h, platform::DosDateTime t, std::int64_t m) override {
    if (keepsTimes_) return target()->FileSetExactDate(h, t, m);
    refused_ = true;
    return false;
  }
  int LastError() override { return refused_ ? platform::kErrNotSupported : target()->LastError(); }

 private:
  bool keepsTimes_;
  bool refused_ = false;
  testing_support::ScopedEnv installed_{this};
};

TEST_F(CopyFaultsTest, WhatTheMediumCannotKeepIsSaidOnceAndTheCopiesArePutInPlace) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");
  Source("Data/b.txt", "bravo");
  Source("Data/c.txt", "charlie");
  platform::Env* env = platform::Env::Default();
  ASSERT_TRUE(env->FileSetAttr("c:\\Data\\a.txt", platform::faReadOnly));
  ASSERT_TRUE(env->FileSetAttr("c:\\Data\\b.txt", platform::faReadOnly));
  {
    ForgetfulMediumEnv forgetful(/*keepsTimes=*/false);
    EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  }
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00",
                           "   a.txt ※日付を保てないメディア" + Reason(platform::kErrNotSupported),
                           "   a.txt ※メディアが保てない属性: 読取専用",
                           "   b.txt ★2004-01-20 09:00:00", "   c.txt ★2004-01-20 09:00:00"}));
  // Warnings: every copy is there.
  EXPECT_FALSE(state_->SomeNotBackedUp);
  EXPECT_EQ(Medium("Data/c.txt"), "charlie");
}

// The read-only bit comes from the open source, not from the listing.
class NoReadOnlyInListingEnv : public platform::EnvWrapper {
 public:
  NoReadOnlyInListingEnv() : EnvWrapper(platform::Env::Default()) {}
  std::unique_ptr<platform::Listing> FindFirst(const std::string& p, std::int32_t m) override {
    auto listing = target()->FindFirst(p, m);
    if (!listing) return listing;
    return std::make_unique<Stripped>(std::move(listing));
  }

 private:
  class Stripped : public platform::Listing {
   public:
    explicit Stripped(std::unique_ptr<platform::Listing> inner) : inner_(std::move(inner)) {}
    bool Next(platform::FindData* entry) override {
      if (!inner_->Next(entry)) return false;
      entry->Attr &= ~platform::faReadOnly;
      return true;
    }

   private:
    std::unique_ptr<platform::Listing> inner_;
  };
  testing_support::ScopedEnv installed_{this};
};

TEST_F(CopyFaultsTest, TheCopysAttributesAreTheOpenSources) {
  List({"DIR=C:\\Data"});
  Source("Data/r.txt", "read only");
  platform::Env* env = platform::Env::Default();
  ASSERT_TRUE(env->FileSetAttr("c:\\Data\\r.txt", platform::faReadOnly));
  NoReadOnlyInListingEnv stripped;
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(env->FileGetAttr("e:\\Data\\r.txt") & platform::faReadOnly, platform::faReadOnly);
}

TEST_F(CopyFaultsTest, TwoRunsTakeTwoTemporaryNames) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");
  class Names : public platform::EnvWrapper {
   public:
    Names() : EnvWrapper(platform::Env::Default()) {}
    std::int32_t FileCreate(const std::string& p, platform::Share s) override {
      seen.insert(p);
      EXPECT_TRUE(engine::IsCopyTempName(p.substr(p.rfind('\\') + 1))) << p;
      return target()->FileCreate(p, s);
    }
    std::set<std::string> seen;

   private:
    testing_support::ScopedEnv installed_{this};
  } names;
  Run();
  Source("Data/a.txt", "alpha 2", kRunTime);
  Run();
  EXPECT_EQ(names.seen.size(), 2u);
}

}  // namespace
}  // namespace engine_tests
