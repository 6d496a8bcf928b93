// One Linux Env under several threads: the case fitting of one folder is
// not listed again for the other threads' creates and renames, and the
// drive table may change under calls in hand.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "env_threads.h"
#include "platform/error_codes.h"
#include "platform/posix/case_names.h"
#include "platform/posix_env.h"
#include "private_mounts.h"
#include "temp_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::WriteHostFile;

// Copies of 2,000 files by eight threads into one folder keep its kept
// names (case_names.h) without a listing: a name the folder got behind the
// Env's back, unseen by its rules, stays unseen to the end. Once the Env has
// taken the folder's times again, such a change is seen.
TEST(EnvThreads, CopiesSideBySideInOneFolderNeverHaveItListedAgain) {
  TempDrives drives;
  const std::string e = drives.Map('e');
  constexpr int kFiles = 250;  // a thread's
  for (int f = 0; f < kFiles; ++f) WriteHostFile(e + "/Src/s" + std::to_string(f), Content(0, f));
  WriteHostFile(e + "/Dst/Hidden.TXT", "ours");
  Env* env = drives.env();
  // Listed, then deleted by the Env and made again by another program
  // before the Env looks at the folder's times: its kept names lack it.
  ASSERT_TRUE(env->DeleteFile("E:\\Dst\\hidden.txt"));
  WriteHostFile(e + "/Dst/Hidden.TXT", "theirs");

  std::vector<std::string> faults(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int f = 0; f < kFiles && faults[t].empty(); ++f) {
        faults[t] = CopyAsARunDoes(env, "E:\\Src\\s" + std::to_string(f), "E:\\Dst\\",
                                   TempName(t, f),
                                   "d" + std::to_string(t) + "-" + std::to_string(f),
                                   TimeOf(t, f));
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], "") << "thread " << t;

  // A listing would have found Hidden.TXT, and the create would open it.
  std::int32_t h = env->FileCreate("E:\\Dst\\hidden.txt", Share::Exclusive);
  ASSERT_GT(h, 0);
  EXPECT_TRUE(env->FileClose(h));
  EXPECT_TRUE(fs::exists(e + "/Dst/hidden.txt"));
  EXPECT_EQ(ReadHostFile(e + "/Dst/Hidden.TXT"), "theirs");

  // A missing name's fit takes the folder's times; what another program
  // makes after that is seen.
  EXPECT_FALSE(env->FileExists("E:\\Dst\\nothing.xyz"));
  WriteHostFile(e + "/Dst/Theirs.TXT", "theirs");
  EXPECT_TRUE(env->FileExists("E:\\Dst\\theirs.txt"));
}

// The moment the race above hits now and then, made to happen: one thread's
// create has changed the folder's times and not yet been applied to the
// kept names when another thread fits a name in the folder. The kept names
// hold; once nothing of ours is under way, a change of the folder is seen.
TEST(EnvThreads, AFitWhileAnotherThreadsCreateIsUnderWayKeepsTheNames) {
  TempDrives drives;
  const std::string e = drives.Map('e');
  WriteHostFile(e + "/Dst/Hidden.TXT", "x");
  const DriveMapping drive{'e', DriveKind::Removable, e};
  posix::WritePaths writePaths(true);
  posix::CaseNames names(writePaths);
  auto at = [&](const std::string& name) {
    return posix::HostPath{e + "/Dst/" + name, &drive, 2};
  };
  // Listed, then told of a delete that another program undid at once.
  posix::HostPath probe = at("probe");
  EXPECT_FALSE(names.FitToMake(&probe));
  names.Removed(at("Hidden.TXT"));
  posix::HostPath fitted = at("hidden.txt");
  EXPECT_FALSE(names.Fit(&fitted));

  std::promise<void> created, fittedMeanwhile;
  std::thread other([&] {
    const posix::HostPath made = at("made-elsewhere");
    posix::CaseNames::Changing changing(names, made);
    const int fd = ::open(made.host.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    ::close(fd);
    created.set_value();
    fittedMeanwhile.get_future().wait();
    names.Added(made, false);
  });
  created.get_future().wait();
  fitted = at("hidden.txt");
  EXPECT_FALSE(names.Fit(&fitted)) << "listed again: " << fitted.host;
  fittedMeanwhile.set_value();
  other.join();
  fitted = at("hidden.txt");
  EXPECT_FALSE(names.Fit(&fitted)) << "listed again: " << fitted.host;

  // Nothing of ours under way, the times taken: another program's file is
  // found.
  WriteHostFile(e + "/Dst/Theirs.TXT", "theirs");
  fitted = at("theirs.txt");
  EXPECT_TRUE(names.Fit(&fitted));
  EXPECT_EQ(fitted.host, e + "/Dst/Theirs.TXT");
}

// The detected table is replaced at each mount and unmount while other
// threads resolve paths on the medium and on c:: each call succeeds or
// fails with the code of a drive that is not there.
TEST(EnvThreads, CallsGoOnWhileTheMountsChangeTheDriveTable) {
  if (!testing_support::RunInPrivateMounts()) return;
  if (!fs::is_directory("/media")) GTEST_SKIP() << "no /media folder here";
  ASSERT_EQ(::mount("tmpfs", "/media", "tmpfs", 0, "size=1m"), 0);
  TempDrives scratch;
  PosixEnvOptions o;
  o.letterFile = scratch.Root() + "/drives.seen";
  const std::unique_ptr<PosixEnv> env = NewPosixEnv(o);
  const std::string point = "/media/tester/STICK";
  fs::create_directories(point);
  ASSERT_EQ(::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=256k"), 0);
  char letter = 0;
  for (const DriveInfo& d : env->Drives()) {
    if (d.mountPoint == point) letter = d.letter;
  }
  ASSERT_NE(letter, 0);
  const std::string root{letter, ':', '\\'};

  std::atomic<bool> mounting{true};
  std::vector<std::string> faults(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const std::string file = root + "t" + std::to_string(t) + ".txt";
      auto gone = [&](const char* what) {
        const int code = env->LastError();
        if (code != kErrNotReady && code != kErrPathNotFound && code != kErrFileNotFound &&
            faults[t].empty())
          faults[t] = std::string(what) + ": error " + std::to_string(code);
      };
      while (mounting) {
        // Drives() looks at the mounts at once: some threads replace the
        // table while the others resolve through it.
        if (t % 2 == 0) env->Drives();
        const std::int32_t h = env->FileCreate(file, Share::Exclusive);
        if (h > 0) {
          if (env->FileWrite(h, "abc", 3) != 3) gone("write");
          env->FileClose(h);
        } else {
          gone("create");
        }
        if (env->FileGetAttr(file) < 0) gone("attr");
        DiskSpace space;
        if (!env->GetDiskSpace(letter, &space)) gone("disk space");
        FolderId id;
        if (!env->FolderIdentity("C:\\media\\tester", &id)) gone("identity of c:");
      }
    });
  }
  for (int i = 0; i < 150; ++i) {
    ASSERT_EQ(::umount2(point.c_str(), MNT_DETACH), 0);
    env->Drives();
    ASSERT_EQ(::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=256k"), 0);
    env->Drives();
  }
  mounting = false;
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], "") << "thread " << t;
  EXPECT_EQ(env->KindOfDrive(letter), DriveKind::Ram);
}

}  // namespace
}  // namespace platform
