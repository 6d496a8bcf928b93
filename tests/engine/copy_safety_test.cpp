// What a run must never do to the medium or the report: lose the previous
// copy to a copy that fails, write through a link, copy the medium into
// itself, or pass over an entry without a line that says so.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/error_codes.h"
#include "platform/errors.h"
#include "process_runner.h"
#include "run_fixture.h"
#include "scoped_env.h"

namespace engine_tests {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using testing_support::WriteHostFile;

// Suffix that the expected lines put after a failed file's reason when the medium already held an
// older copy. In the read-only mirror test, b.txt has one and gets it, while a.txt has none and
// does not.
constexpr const char* kKept = " 前のコピーを残した";

// Each test starts from a single listed folder, C:\Data, and reads the run's report through Body()
// and the medium through Medium().
class CopySafetyTest : public RunFixture {
 protected:
  // List adds to the folder list, so a test that calls it again, as the link test does with
  // C:\Listed, gets both folders in its report.
  CopySafetyTest() { List({"DIR=C:\\Data"}); }

  // b.txt changed on c: and an older copy of it on the medium; a.txt and
  // c.txt new.
  // b.txt is read-only, so that its copy gets attributes set.
  void ChangedFileBetweenNewOnes() {
    Source("Data/a.txt", "alpha");
    Source("Data/b.txt", "bravo, newer");
    Source("Data/c.txt", "charlie");
    // Set through the default Env on the c: path, so the copy of b.txt must pass a nonzero
    // attribute value, which is what the SetAttr case fails on.
    ASSERT_TRUE(platform::Env::Default()->FileSetAttr("c:\\Data\\b.txt", platform::faReadOnly));
    // Written straight to the host folder behind e:, so the failing run has a previous copy to
    // keep and the second run has one to replace.
    WriteHostFile(drives_.Host('e', "Data/b.txt"), "old b");
  }

  bool OnMedium(const std::string& relative) const {
    // symlink_status does not follow links, so a link on the medium counts as present even when it
    // dangles.
    return fs::exists(fs::symlink_status(drives_.Host('e', relative)));
  }
};

// Fails one kind of call in the copy of the source whose path ends with
// failing (on the source's handle for FileGetInfo, on its temporary copy
// for the others), or the listing of the folder failing.
class FaultyEnv : public platform::EnvWrapper {
 public:
  // OtherSize and OtherTime make the source look changed; SetDate and SetAttr fail on its
  // temporary copy; ListFolder fails one folder's listing.
  enum class Fault { OtherSize, OtherTime, SetDate, SetAttr, ListFolder };
  FaultyEnv(Fault fault, std::string failing)
      : EnvWrapper(platform::Env::Default()), fault_(fault), failing_(std::move(failing)) {}

  std::int32_t FileOpen(const std::string& p, platform::Access a, platform::Share s) override {
    const std::int32_t h = target()->FileOpen(p, a, s);
    // Any open whose path ends with failing_ marks its handle as the source, whatever the access.
    if (p.ends_with(failing_)) source_ = h;
    return h;
  }
  std::int32_t FileCreate(const std::string& p, platform::Share s) override {
    const std::int32_t h = target()->FileCreate(p, s);
    // Only the first file created after the source opens is taken as its temporary copy; later
    // creates leave temp_ alone.
    if (source_ > 0 && temp_ < 0) temp_ = h;
    return h;
  }
  bool FileGetInfo(std::int32_t h, platform::DosDateTime* t, std::int64_t* n,
                   std::int32_t* a) override {
    const bool ok = target()->FileGetInfo(h, t, n, a);
    // Only a successful call on the source's handle is altered, so the source's size seems one
    // byte more than the copy moved. OtherTime does the same to the date. Both cases expect the
    // same reason text.
    if (ok && h == source_ && fault_ == Fault::OtherSize) *n += 1;
    if (ok && h == source_ && fault_ == Fault::OtherTime) *t += 1;
    return ok;
  }
  bool FileSetExactDate(std::int32_t h, platform::DosDateTime t, std::int64_t m) override {
    // Only the tracked temporary handle fails; dates on other files are set normally.
    if (fault_ == Fault::SetDate && h == temp_) return Fail();
    return target()->FileSetExactDate(h, t, m);
  }
  bool FileSetAttr(const std::string& p, std::int32_t a) override {
    // Matched by attribute value, not path: any nonzero set fails while a temporary is tracked,
    // and clearing attributes to 0 still passes.
    if (fault_ == Fault::SetAttr && temp_ > 0 && a != 0) return Fail();
    return target()->FileSetAttr(p, a);
  }
  std::unique_ptr<platform::Listing> FindFirst(const std::string& p, std::int32_t m) override {
    // Exact pattern match, so with C:\Data\Locked only the listing pattern "C:\Data\Locked\*.*"
    // fails and its parent lists normally.
    if (fault_ == Fault::ListFolder && p == failing_ + "\\*.*") {
      // Only sets error_ so that LastError reports access denied; the false it returns is not
      // needed.
      Fail();
      return nullptr;
    }
    return target()->FindFirst(p, m);
  }
  // The copy ends with one or the other.
  bool DeleteFile(const std::string& p) override {
    // Clearing both means c.txt's create is not taken as a temporary and its attributes and date
    // pass through.
    source_ = temp_ = -1;
    return target()->DeleteFile(p);
  }
  bool FileReplace(const std::string& f, const std::string& t) override {
    source_ = temp_ = -1;
    return target()->FileReplace(f, t);
  }
  // error_ is never cleared, so once a failure is injected LastError keeps returning it.
  int LastError() override { return error_ != 0 ? error_ : target()->LastError(); }

 private:
  bool Fail() {
    error_ = platform::kErrAccessDenied;
    return false;
  }

  Fault fault_;
  std::string failing_;
  std::int32_t source_ = -1;
  std::int32_t temp_ = -1;
  int error_ = 0;
  // Last member, so it is built after the other fields and destroyed before them.
  testing_support::ScopedEnv installed_{this};
};

struct CopyFaultCase {
  const char* name;
  FaultyEnv::Fault fault;
  // The text expected between the failure mark and kKept on b.txt's line.
  const char* reason;
};

// Makes gtest print a case by its name rather than its bytes.
void PrintTo(const CopyFaultCase& c, std::ostream* os) { *os << c.name; }

class CopyFaultTest : public CopySafetyTest,
                      public ::testing::WithParamInterface<CopyFaultCase> {};

// The first run fails b.txt under the injected case; the second, with faulty out of scope, must
// redo only b.txt, as a.txt and c.txt are already on the medium.
TEST_P(CopyFaultTest, KeepsThePreviousCopyAndTheNextRunCopiesIt) {
  ChangedFileBetweenNewOnes();
  {
    FaultyEnv faulty(GetParam().fault, "\\b.txt");
    // A file that fails is reported and passed over; the run still completes.
    EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  }
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00",
                           std::string("   b.txt ×") + GetParam().reason + kKept,
                           "   c.txt ★2004-01-20 09:00:00"}));
  EXPECT_TRUE(state_->SomeNotBackedUp);
  EXPECT_EQ(Medium("Data/b.txt"), "old b");
  EXPECT_EQ(Medium("Data/c.txt"), "charlie");
  // The failed copy's temporary file is gone while the old b stays.
  EXPECT_FALSE(TempLeftIn("e:\\Data"));

  Run();
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   b.txt ★2004-01-20 09:00:00"}));
  EXPECT_FALSE(state_->SomeNotBackedUp);
  EXPECT_EQ(Medium("Data/b.txt"), "bravo, newer");
}

// Leading space and parentheses match how the report appends a system error's text.
const std::string kDenied = " (" + platform::SystemErrorText(platform::kErrAccessDenied) + ")";

INSTANTIATE_TEST_SUITE_P(
    Faults, CopyFaultTest,
    ::testing::Values(
        CopyFaultCase{"GrewWhileCopied", FaultyEnv::Fault::OtherSize, "コピー中に変更された"},
        CopyFaultCase{"WrittenWhileCopied", FaultyEnv::Fault::OtherTime, "コピー中に変更された"},
        CopyFaultCase{"TimeNotSet", FaultyEnv::Fault::SetDate,
                      "日付を設定できない (ﾌｧｲﾙへのｱｸｾｽが拒否されました)"},
        CopyFaultCase{"AttributesNotSet", FaultyEnv::Fault::SetAttr,
                      "属性を設定できない (ﾌｧｲﾙへのｱｸｾｽが拒否されました)"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CopySafetyTest, AFolderThatCannotBeListedIsReported) {
  Source("Data/Locked/x.txt", "x");
  Source("Data/z.txt", "zulu");
  FaultyEnv faulty(FaultyEnv::Fault::ListFolder, "C:\\Data\\Locked");
  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  // The folder gets its folder line, then a failure line under the same name; z.txt after it is
  // still copied.
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   Locked << Dir >>",
                           "   Locked ×一覧を読めない" + kDenied,
                           "   z.txt ★2004-01-20 09:00:00"}));
  EXPECT_TRUE(state_->SomeNotBackedUp);
}

TEST_F(CopySafetyTest, ALeftoverTemporaryFileGoesAndASourceOfSuchANameIsPassedOver) {
  Source("Data/a.txt", "alpha");
  Source("Data/~MvCopy.TMP", "a user's file of that name");
  Source("Data/Sub/~mvcopy.tmp", "another");
  Source("Data/~mv00C0FFee.tmp", "a name a run gives");
  Source("Data/~mv00c0ffeg.tmp", "not one");
  // Left by a copy broken after it got its source's attributes.
  const std::string leftover = drives_.Host('e', "Data/~mvcopy.tmp");
  WriteHostFile(leftover, "half of an old copy");
  // Read-only and hidden, so removing it must get past those attributes.
  ASSERT_TRUE(platform::Env::Default()->FileSetAttr("e:\\Data\\~mvcopy.tmp",
                                                    platform::faReadOnly | platform::faHidden));

  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  // Names matching ~mvcopy.tmp in any case, or ~mv plus eight hex digits and .tmp in any case, are
  // passed over as temporary names. ~mv00c0ffeg.tmp has a g, so it is copied. Names are ordered
  // without case: '0' sorts before 'c', so ~mv00… comes before ~MvCopy.TMP.
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   a.txt ★2004-01-20 09:00:00",
                           "   Sub << Dir >>", "     ~mvcopy.tmp ×一時ファイルの名前",
                           "   ~mv00C0FFee.tmp ×一時ファイルの名前",
                           "   ~mv00c0ffeg.tmp ★2004-01-20 09:00:00",
                           "   ~MvCopy.TMP ×一時ファイルの名前"}));
  EXPECT_EQ(Medium("Data/a.txt"), "alpha");
  // The run holds the medium's lock: no other run is writing it.
  EXPECT_FALSE(OnMedium("Data/~mvcopy.tmp"));
  // Source files with temporary names are never copied onto the medium.
  EXPECT_FALSE(OnMedium("Data/Sub/~mvcopy.tmp"));
  EXPECT_FALSE(OnMedium("Data/~mv00C0FFee.tmp"));
}

TEST_F(CopySafetyTest, AMirrorFolderThatIsNoFolderIsNotEntered) {
  List({"DIR=C:\\Listed"});
  for (const char* f : {"Data/Link/a.txt", "Data/Dangling/b.txt", "Data/File/c.txt",
                        "Data/Real/d.txt", "Listed/e.txt"})
    Source(f, "new");
  const std::string elsewhere = drives_.Host('c', "Elsewhere");
  testing_support::MakeHostDirs(elsewhere);
  testing_support::MakeHostDirs(drives_.Host('e', "Data"));
  // Link points to a real folder, Dangling to a missing one, File is a plain file where a folder
  // belongs, and Listed, a top-level mirror, is a link too.
  ASSERT_EQ(symlink(elsewhere.c_str(), drives_.Host('e', "Data/Link").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", drives_.Host('e', "Data/Dangling").c_str()), 0);
  WriteHostFile(drives_.Host('e', "Data/File"), "a file");
  ASSERT_EQ(symlink(elsewhere.c_str(), drives_.Host('e', "Listed").c_str()), 0);

  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   Dangling ×コピー先がリンク",
                           "   File ×コピー先がフォルダでない", "   Link ×コピー先がリンク",
                           "   Real << Dir >>", "     d.txt ★2004-01-20 09:00:00",
                           "C:\\Listed ×コピー先がリンク"}));
  // Nothing was written through the link into its target.
  EXPECT_TRUE(fs::is_empty(elsewhere));
  // A dangling link's target is not created either.
  EXPECT_FALSE(OnMedium("Data/nowhere"));
  EXPECT_EQ(Medium("Data/File"), "a file");
}

TEST_F(CopySafetyTest, TheMediumIsNeverCopiedIntoItself) {
  // The medium is a folder of c:, as a mount under / is.
  drives_.MapTo('e', drives_.Host('c', "media/usb"));
  List({"DIR=C:\\media", "DIR=e:\\Photos", "DIR=C:\\media\\usb\\Photos"});
  Source("media/usb/Photos/p.jpg", "photo");
  Source("media/other.txt", "other");

  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  EXPECT_EQ(Body(), (Lines{"C:\\media << Dir >>",
                           "   other.txt ★2004-01-20 09:00:00", "   usb ×バックアップ先のメディア",
                           "e:\\Photos ×バックアップ先のメディア",
                           "C:\\media\\usb\\Photos ×バックアップ先のメディア"}));
  // Everything else under C:\media is still copied, to e:\media.
  EXPECT_EQ(testing_support::ReadHostFile(drives_.Host('c', "media/usb/media/other.txt")),
            "other");
  EXPECT_FALSE(fs::exists(drives_.Host('c', "media/usb/media/usb")));
  EXPECT_FALSE(fs::exists(drives_.Host('c', "media/usb/Photos/Photos")));
}

// Runs body in a child as an unprivileged user when the test runs as root
// (root reads every folder); the temporary drives are given to that user.
int AsUnprivileged(const std::string& root, const std::function<bool()>& body) {
  return testing_support::RunInChild([&] {
    // Only root is switched; an ordinary user already meets the permissions.
    if (geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      // lchown changes links themselves, not their targets.
      for (const auto& entry : fs::recursive_directory_iterator(root))
        if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return 2;
      // The iterator does not yield the root itself.
      if (chown(root.c_str(), kNobody, kNobody) != 0) return 2;
      // The group goes first, since once the user id is dropped the process can no longer change
      // it.
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return 2;
    }
    // 0 passes, 1 means the body failed, and 2 means the switch to the unprivileged user failed.
    return body() ? 0 : 1;
  });
}

TEST_F(CopySafetyTest, PermissionsThatHideAFolderOrItsEntriesAreReported) {
  Source("Data/Closed/x.txt", "x");
  Source("Data/NoSearch/y.txt", "y");
  Source("Data/z.txt", "zulu");
  const std::string closed = drives_.Host('c', "Data/Closed");
  const std::string noSearch = drives_.Host('c', "Data/NoSearch");
  const int status = AsUnprivileged(drives_.Root(), [&] {
    // Mode 0 hides both the listing and the entries. 0444 allows listing but not searching, so
    // y.txt is found but its attributes cannot be read.
    if (chmod(closed.c_str(), 0) != 0 || chmod(noSearch.c_str(), 0444) != 0) return false;
    Run();
    const Lines expected{"C:\\Data << Dir >>", "   Closed << Dir >>",
                         "   Closed ×一覧を読めない" + kDenied, "   NoSearch << Dir >>",
                         "     y.txt ×属性を読めない" + kDenied, "   z.txt ★2004-01-20 09:00:00"};
    if (Body() == expected && state_->SomeNotBackedUp) return true;
    // The child reports only a status, so the actual body is printed for diagnosis.
    for (const std::string& line : Body()) std::fprintf(stderr, "%s\n", line.c_str());
    return false;
  });
  EXPECT_EQ(status, 0);
}

// The folder's own refusal, not what the copy looked up after it.
TEST_F(CopySafetyTest, AMirrorFolderThatMayNotBeWrittenIsToldAsRefused) {
  Source("Data/a.txt", "alpha");
  Source("Data/b.txt", "bravo");
  WriteHostFile(drives_.Host('e', "Data/b.txt"), "old b");
  const std::string mirror = drives_.Host('e', "Data");
  const int status = AsUnprivileged(drives_.Root(), [&] {
    // The mirror folder may not be written, so every open of a copy in it fails.
    if (chmod(mirror.c_str(), 0555) != 0) return false;
    Run();
    const Lines expected{"C:\\Data << Dir >>", "   a.txt ×オープン失敗" + kDenied,
                         "   b.txt ×オープン失敗" + kDenied + kKept};
    // A refused folder fails files one by one; it is not a failure to write the medium.
    if (Body() == expected && !state_->WriteFailed) return true;
    for (const std::string& line : Body()) std::fprintf(stderr, "%s\n", line.c_str());
    return false;
  });
  EXPECT_EQ(status, 0);
  // Checked in the parent after the child ends: the refused run left the old copy.
  EXPECT_EQ(Medium("Data/b.txt"), "old b");
}

TEST_F(CopySafetyTest, AFileOverTheSizeLimitIsReportedAndTheRunGoesOn) {
  Source("Data/a.bin", std::string(100 * 1024, 'a'));
  Source("Data/b.txt", "bravo");
  WriteHostFile(drives_.Host('e', "Data/a.bin"), "old a");
  const int status = testing_support::RunInChild([&] {
    // Ignored, so a write past the limit returns an error instead of killing the child.
    std::signal(SIGXFSZ, SIG_IGN);
    // 64 KiB: a.bin, at 100 KiB, cannot be written in full, while b.txt fits.
    const rlimit limit{64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    const engine::RunOutcome outcome = Run();
    const Lines expected{"C:\\Data << Dir >>",
                         std::string("   a.bin ×書込み失敗 (ﾌｧｲﾙが大きすぎます)") + kKept,
                         "   b.txt ★2004-01-20 09:00:00"};
    if (outcome == engine::RunOutcome::Complete && Body() == expected) return 0;
    for (const std::string& line : Body()) std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
  });
  EXPECT_EQ(status, 0);
  // The oversized copy failed without touching the previous copy or leaving its temporary file.
  EXPECT_EQ(Medium("Data/a.bin"), "old a");
  EXPECT_EQ(Medium("Data/b.txt"), "bravo");
  EXPECT_FALSE(TempLeftIn("e:\\Data"));
}

}  // namespace
}  // namespace engine_tests
