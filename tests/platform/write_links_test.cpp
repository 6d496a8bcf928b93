// Links on a medium never lead a write elsewhere: every call that creates,
// writes, renames, deletes or changes attributes refuses a symbolic link in
// its way and leaves the link and its target untouched; reads follow links;
// a hard link is replaced, never written into. Each test runs with openat2()
// and with the walk that kernels without it get.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/error_codes.h"
#include "platform/posix_env.h"
#include "temp_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::WriteHostFile;

// Everything under root as lstat and the files' bytes show it: names,
// kinds, modes, times, contents, link targets and the DOS flags.
std::string Snapshot(const std::string& root) {
  std::string out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "lstat failed: " + path;
    out += path + " mode=" + std::to_string(st.st_mode) +
           " mtime=" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) +
           " links=" + std::to_string(st.st_nlink);
    if (S_ISLNK(st.st_mode)) out += " -> " + fs::read_symlink(entry.path()).string();
    if (S_ISREG(st.st_mode)) {
      char flags[64];
      const ssize_t n = ::lgetxattr(path.c_str(), "user.DOSATTRIB", flags, sizeof flags);
      out += " [" + ReadHostFile(path) + "]";
      if (n > 0) out += " dos=" + std::string(flags, static_cast<std::size_t>(n));
    }
    out += "\n";
  }
  return out;
}

class WriteLinks : public testing::TestWithParam<bool> {
 protected:
  // E:\Data holds inside.txt, fresh.tmp and links; C:\outside is another
  // drive's folder that no write on E: may reach.
  //   E:\Data\toOut.txt -> C:\outside\victim.txt
  //   E:\Data\toIn.txt  -> E:\Data\inside.txt
  //   E:\Data\OutDir    -> C:\outside
  //   E:\InDir          -> E:\Data
  void SetUp() override {
    drives.UseOpenat2(GetParam());
    e = drives.Map('e');
    outside = drives.Host('c', "outside");
    WriteHostFile(outside + "/victim.txt", "victim");
    WriteHostFile(outside + "/sub/deep.txt", "deep");
    WriteHostFile(e + "/Data/inside.txt", "inside");
    WriteHostFile(e + "/Data/fresh.tmp", "fresh");
    Link(outside + "/victim.txt", e + "/Data/toOut.txt");
    Link(e + "/Data/inside.txt", e + "/Data/toIn.txt");
    Link(outside, e + "/Data/OutDir");
    Link(e + "/Data", e + "/InDir");
  }

  static void Link(const std::string& target, const std::string& link) {
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
  }

  Env* env() { return Env::Default(); }

  TempDrives drives;
  std::string e, outside;
};

TEST_P(WriteLinks, NoWriteCallGoesThroughALinkOrActsOnOne) {
  struct Placement {
    const char* what;
    const char* file;    // for the calls on files
    const char* folder;  // for CreateDir
  };
  const Placement placements[] = {
      {"last, to another drive", "E:\\Data\\toOut.txt", "E:\\Data\\OutDir"},
      {"last, to this drive", "E:\\Data\\toIn.txt", "E:\\InDir"},
      {"folder, to another drive", "E:\\Data\\OutDir\\victim.txt", "E:\\Data\\OutDir\\sub\\new"},
      {"folder, to another drive, new name", "E:\\Data\\OutDir\\new.txt", "E:\\Data\\OutDir\\new"},
      {"folder, to this drive", "E:\\InDir\\inside.txt", "E:\\InDir\\new"},
  };
  struct Call {
    const char* name;
    std::function<bool(Env*, const Placement&)> run;
  };
  const Call calls[] = {
      {"FileCreate",
       [](Env* env, const Placement& p) {
         const std::int32_t h = env->FileCreate(p.file, Share::Exclusive);
         if (h < 0) return false;
         env->FileWrite(h, "x", 1);
         return env->FileClose(h);
       }},
      {"FileOpen for writing",
       [](Env* env, const Placement& p) {
         const std::int32_t h = env->FileOpen(p.file, Access::ReadWrite, Share::Exclusive);
         if (h < 0) return false;
         env->FileWrite(h, "x", 1);
         env->FileSetDate(h, ToDos({2001, 2, 3, 4, 5, 6}));
         return env->FileClose(h);
       }},
      {"FileOpenOrCreate",
       [](Env* env, const Placement& p) {
         const std::int32_t h = env->FileOpenOrCreate(p.file, Share::DenyWrite);
         if (h < 0) return false;
         env->FileWrite(h, "x", 1);
         return env->FileClose(h);
       }},
      {"CreateDir", [](Env* env, const Placement& p) { return env->CreateDir(p.folder); }},
      {"DeleteFile", [](Env* env, const Placement& p) { return env->DeleteFile(p.file); }},
      {"FileReplace onto it",
       [](Env* env, const Placement& p) { return env->FileReplace("E:\\Data\\fresh.tmp", p.file); }},
      {"FileReplace from it",
       [](Env* env, const Placement& p) { return env->FileReplace(p.file, "E:\\Data\\dest.txt"); }},
      {"FileSetAttr",
       [](Env* env, const Placement& p) {
         return env->FileSetAttr(p.file, faReadOnly | faHidden | faArchive);
       }},
  };
  const std::string before = Snapshot(drives.Root());
  for (const Call& call : calls) {
    for (const Placement& p : placements) {
      SCOPED_TRACE(std::string(call.name) + ", link " + p.what);
      EXPECT_FALSE(call.run(env(), p));
      EXPECT_EQ(env()->LastError(), kErrCantResolveName);
      ASSERT_EQ(Snapshot(drives.Root()), before);
    }
  }
}

TEST_P(WriteLinks, ReadsFollowLinks) {
  const std::int32_t h = env()->FileOpen("E:\\Data\\OutDir\\victim.txt", Access::Read, Share::DenyWrite);
  ASSERT_GT(h, 0);
  char buffer[16];
  EXPECT_EQ(env()->FileRead(h, buffer, sizeof buffer), 6);
  env()->FileClose(h);
  EXPECT_TRUE(env()->FileExists("E:\\Data\\toIn.txt"));
  EXPECT_TRUE(env()->DirectoryExists("E:\\InDir"));
  EXPECT_EQ(env()->FileGetAttr("E:\\Data\\toOut.txt"), faArchive);
}

TEST_P(WriteLinks, WritesGoOnWhereNoLinkIsInTheWay) {
  // Beside the links, through a drive whose own folder is a link, and
  // through one whose folder's path holds a link: every write call works.
  Link(e, drives.Host('c', "e-link"));
  Link(drives.Root(), drives.Host('c', "root"));
  for (const std::string& folder : {e, drives.Host('c', "e-link"), drives.Host('c', "root/e")}) {
    SCOPED_TRACE(folder);
    drives.MapTo('e', folder);
    ASSERT_TRUE(env()->CreateDir("E:\\Data\\New"));
    const std::int32_t h = env()->FileCreate("E:\\Data\\New\\a.tmp", Share::Exclusive);
    ASSERT_GT(h, 0);
    EXPECT_EQ(env()->FileWrite(h, "new", 3), 3);
    EXPECT_TRUE(env()->FileClose(h));
    EXPECT_TRUE(env()->FileSetAttr("E:\\Data\\New\\a.tmp", faReadOnly | faArchive));
    // Into another folder of the drive, over an old file.
    WriteHostFile(e + "/Data/a.txt", "old");
    EXPECT_TRUE(env()->FileReplace("E:\\Data\\New\\a.tmp", "E:\\Data\\a.txt"));
    EXPECT_EQ(ReadHostFile(e + "/Data/a.txt"), "new");
    EXPECT_TRUE(env()->FileSetAttr("E:\\Data\\a.txt", faArchive));
    EXPECT_TRUE(env()->DeleteFile("E:\\Data\\a.txt"));
    EXPECT_FALSE(fs::exists(e + "/Data/a.txt"));
    // The links beneath the drive's folder are still refused.
    EXPECT_EQ(env()->FileCreate("E:\\Data\\toOut.txt", Share::Exclusive), -1);
    EXPECT_EQ(env()->LastError(), kErrCantResolveName);
    EXPECT_FALSE(env()->CreateDir("E:\\InDir\\x"));
    EXPECT_EQ(env()->LastError(), kErrCantResolveName);
    fs::remove(e + "/Data/New");
  }
  EXPECT_EQ(ReadHostFile(outside + "/victim.txt"), "victim");
}

TEST_P(WriteLinks, AHardLinkIsReplacedNotWrittenInto) {
  // Both names on one file system: the drives share a temporary root.
  const std::string other = drives.Host('c', "other.txt");
  WriteHostFile(e + "/Data/a.txt", "old a");
  WriteHostFile(e + "/Data/b.txt", "old b");
  ASSERT_EQ(::link((e + "/Data/a.txt").c_str(), other.c_str()), 0);
  ASSERT_TRUE(env()->FileReplace("E:\\Data\\fresh.tmp", "E:\\Data\\a.txt"));
  EXPECT_EQ(ReadHostFile(e + "/Data/a.txt"), "fresh");
  EXPECT_EQ(ReadHostFile(other), "old a");

  // A file created anew in place of a hard link is a new file as well.
  ASSERT_EQ(::unlink(other.c_str()), 0);
  ASSERT_EQ(::link((e + "/Data/b.txt").c_str(), other.c_str()), 0);
  const std::int32_t h = env()->FileCreate("E:\\Data\\b.txt", Share::Exclusive);
  ASSERT_GT(h, 0);
  EXPECT_EQ(env()->FileWrite(h, "new b", 5), 5);
  EXPECT_TRUE(env()->FileClose(h));
  EXPECT_EQ(ReadHostFile(e + "/Data/b.txt"), "new b");
  EXPECT_EQ(ReadHostFile(other), "old b");
  struct stat st;
  ASSERT_EQ(::stat(other.c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
}

TEST_P(WriteLinks, AHeldHardLinkIsNeitherEmptiedNorReplaced) {
  const std::string other = drives.Host('c', "other.txt");
  WriteHostFile(e + "/Data/a.txt", "held");
  ASSERT_EQ(::link((e + "/Data/a.txt").c_str(), other.c_str()), 0);
  const std::int32_t held = env()->FileOpen("E:\\Data\\a.txt", Access::Read, Share::DenyWrite);
  ASSERT_GT(held, 0);
  EXPECT_EQ(env()->FileCreate("E:\\Data\\a.txt", Share::Exclusive), -1);
  EXPECT_EQ(env()->LastError(), kErrSharingViolation);
  EXPECT_FALSE(env()->FileReplace("E:\\Data\\fresh.tmp", "E:\\Data\\a.txt"));
  EXPECT_EQ(env()->LastError(), kErrSharingViolation);
  env()->FileClose(held);
  struct stat st;
  ASSERT_EQ(::stat(other.c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
  EXPECT_EQ(ReadHostFile(e + "/Data/a.txt"), "held");
}

INSTANTIATE_TEST_SUITE_P(Resolvers, WriteLinks, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "Openat2" : "Walk";
                         });

}  // namespace
}  // namespace platform
