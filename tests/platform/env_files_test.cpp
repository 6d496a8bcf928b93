/*
 * Tests PosixEnv, which serves drive-letter paths from host folders. It covers mapping paths both
 * ways, the drive list, handle reads, writes, seeks and copies, and share modes held with locks
 * that other processes see. It also covers the create and replace rules for read-only and hidden
 * or system files, attributes kept in mode bits and a user.DOSATTRIB extended attribute, DOS times
 * read and written by the local rule of their own date, lock files, and free space. EnvTest's
 * TempDrives maps E: to a temporary folder behind Env::Default(). Tests needing a particular file
 * system run in a child on a private mount.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/error_codes.h"
#include "platform/errors.h"
#include "platform/posix_env.h"
#include "private_mount.h"
#include "process_runner.h"
#include "temp_drives.h"
#include "text_forms.h"

namespace platform {
namespace {

using testing_support::RunWithPrivateMount;
using testing_support::Utf8;
using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::WriteHostFile;

// Tests whether the file system takes user extended attributes by setting and removing a throwaway
// one. The hidden and system tests skip when it does not.
bool UserXattrs(const std::string& hostFile) {
  if (::setxattr(hostFile.c_str(), "user.muravelt-probe", "1", 1, 0) != 0) return false;
  ::removexattr(hostFile.c_str(), "user.muravelt-probe");
  return true;
}

// Returns the raw text of user.DOSATTRIB, up to 64 bytes, or an empty string when it is absent or
// cannot be read.
std::string DosAttrib(const std::string& hostFile) {
  char buf[64];
  ssize_t n = ::getxattr(hostFile.c_str(), "user.DOSATTRIB", buf, sizeof buf);
  return n < 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

class EnvTest : public ::testing::Test {
 protected:
  void SetUp() override { e = drives.Map('e'); }
  Env* env() { return Env::Default(); }
  PosixEnv* posix() { return drives.posix_env(); }

  TempDrives drives;
  std::string e;  // host folder of E:
};

TEST_F(EnvTest, MapsDrivePathsToHostPaths) {
  EXPECT_EQ(posix()->ToHostPath("E:\\Data\\a.txt"), e + "/Data/a.txt");
  EXPECT_EQ(posix()->ToHostPath("e:\\Data\\a.txt"), e + "/Data/a.txt");
  EXPECT_EQ(posix()->ToHostPath("E:\\"), e);
  EXPECT_EQ(posix()->ToHostPath("E:"), e);
  // A "." component is dropped, and a ".." removes the component before it.
  EXPECT_EQ(posix()->ToHostPath("E:\\.\\a\\.\\b"), e + "/a/b");
  EXPECT_EQ(posix()->ToHostPath("E:\\a\\..\\b"), e + "/b");
  // A ".." at the drive's root is dropped rather than followed, so this path stays inside E:'s
  // folder as e + "/etc/passwd".
  EXPECT_EQ(posix()->ToHostPath("E:\\..\\..\\etc\\passwd"), e + "/etc/passwd");
  EXPECT_EQ(posix()->ToHostPath("E:\\a\\..\\..\\b"), e + "/b");
  EXPECT_EQ(posix()->ToHostPath("E:\\a\\\\b\\"), e + "/a/b");
  // The drive path is in the narrow encoding of the source, and the host path is in UTF-8, which
  // Utf8 supplies for comparison.
  EXPECT_EQ(posix()->ToHostPath("E:\\表\\ﾌｧｲﾙ.txt"), e + Utf8(u8"/表/ﾌｧｲﾙ.txt"));
}

TEST_F(EnvTest, UnknownLetterIsNotReady) {
  EXPECT_FALSE(posix()->ToHostPath("Q:\\a").has_value());
  EXPECT_EQ(env()->LastError(), kErrNotReady);
  EXPECT_EQ(env()->FileOpen("Q:\\a", Access::Read, Share::DenyWrite), -1);
  EXPECT_EQ(env()->LastError(), kErrNotReady);
  EXPECT_EQ(env()->KindOfDrive('q'), DriveKind::Unknown);
  EXPECT_EQ(env()->KindOfDrive('E'), DriveKind::Removable);
  DiskSpace s;
  EXPECT_FALSE(env()->GetDiskSpace('q', &s));
  EXPECT_EQ(env()->LastError(), kErrNotReady);
}

TEST_F(EnvTest, InvalidCp932ComponentFails) {
  // A name that is not a whole CP932 string maps to nothing and sets kErrInvalidName. So does one
  // with an embedded NUL, which is built with an explicit length of 6 so the literal keeps the
  // byte after \0.
  EXPECT_FALSE(posix()->ToHostPath("E:\\a\x81").has_value());
  EXPECT_EQ(env()->LastError(), kErrInvalidName);
  EXPECT_FALSE(posix()->ToHostPath(std::string("E:\\a\0b", 6)).has_value());
}

TEST_F(EnvTest, ToDrivePathTakesTheClosestDrive) {
  std::string inner = drives.Host('e', "sub");
  testing_support::MakeHostDirs(inner);
  // F: is mapped inside E:'s folder, so host paths under it match both drives, and the deeper
  // mapping wins.
  drives.MapTo('f', inner, DriveKind::Fixed);
  EXPECT_EQ(posix()->ToDrivePath(e + "/a/b.txt"), "E:\\a\\b.txt");
  EXPECT_EQ(posix()->ToDrivePath(inner + "/x"), "F:\\x");
  EXPECT_EQ(posix()->ToDrivePath(inner), "F:\\");
  EXPECT_EQ(posix()->ToDrivePath(e), "E:\\");
  // e + "sub/x" has no slash after E:'s folder, so it names a sibling whose name merely starts the
  // same. The match needs a whole path component.
  EXPECT_EQ(posix()->ToDrivePath(e + "sub/x"), std::nullopt);  // a sibling, not inside
  EXPECT_EQ(posix()->ToDrivePath(e + Utf8(u8"/表")), "E:\\表");
  // A character with no drive-path form is written as 〓U+XXXX〓 with its code point. So is ":",
  // which a drive path cannot hold inside a name.
  EXPECT_EQ(posix()->ToDrivePath(e + Utf8(u8"/caf\u00e9/a:b")), "E:\\caf〓U+00E9〓\\a〓U+003A〓b");
  EXPECT_EQ(posix()->ToDrivePath("/nowhere/at/all"), std::nullopt);
  EXPECT_EQ(posix()->ToDrivePath("relative"), std::nullopt);
}

TEST_F(EnvTest, ExePathThroughTheDrives) {
  EXPECT_EQ(env()->ExePath(), "C:\\prog\\muravelt");
  // The program's host path is turned into a drive path. A path under no drive throws
  // PlatformError instead of giving an empty result.
  drives.SetExeHostPath("/definitely/not/mapped/muravelt");
  EXPECT_THROW(env()->ExePath(), PlatformError);
}

TEST_F(EnvTest, DrivesInLetterOrder) {
  drives.Map('d', DriveKind::CdRom);
  const std::string stick = drives.Root() + Utf8(u8"/Cl\u00e9");
  testing_support::MakeHostDirs(stick);
  drives.MapTo('f', stick, DriveKind::Removable);
  auto list = env()->Drives();
  // Four entries: the C: that TempDrives maps itself, and D:, E: and F:, ordered by letter
  // whatever order they were mapped in.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].letter, 'c');
  EXPECT_EQ(list[1].letter, 'd');
  EXPECT_EQ(list[1].kind, DriveKind::CdRom);
  EXPECT_EQ(list[2].letter, 'e');
  // A label and a folder are shown as the names in them are.
  EXPECT_EQ(list[3].label, "Cl〓U+00E9〓");
  EXPECT_EQ(list[3].mountPoint, drives.Root() + "/Cl〓U+00E9〓");
}

TEST_F(EnvTest, ReadWriteSeekTruncateClose) {
  std::int32_t h = env()->FileCreate("E:\\f.bin", Share::Exclusive);
  ASSERT_GT(h, 0);
  EXPECT_EQ(env()->FileWrite(h, "hello world", 11), 11);
  EXPECT_EQ(env()->FileSeek(5, h, SeekOrigin::Begin), 5);
  // Truncation cuts at the current position, 5, so "hello world" becomes "hello". The end is then
  // at 5, and a read at the end gives 0, not -1.
  EXPECT_TRUE(env()->FileTruncate(h));
  EXPECT_EQ(env()->FileSeek(0, h, SeekOrigin::End), 5);
  EXPECT_EQ(env()->FileSeek(0, h, SeekOrigin::Begin), 0);
  char buf[32];
  EXPECT_EQ(env()->FileRead(h, buf, sizeof buf), 5);
  EXPECT_EQ(env()->FileRead(h, buf, sizeof buf), 0);
  EXPECT_TRUE(env()->FileClose(h));
  EXPECT_EQ(ReadHostFile(e + "/f.bin"), "hello");
  // A closed handle is refused, not passed on.
  EXPECT_FALSE(env()->FileClose(h));
  EXPECT_EQ(env()->FileRead(h, buf, 1), -1);
  EXPECT_EQ(env()->LastError(), kErrInvalidHandle);
  // Handle 0 is refused like a closed one.
  EXPECT_EQ(env()->FileWrite(0, buf, 1), -1);
}

// A folder on another file system than E:, or empty where none is found.
std::string FolderOnOtherFileSystem(const std::string& than) {
  // The two folders share a file system when their st_dev values are equal. In that case the new
  // folder is removed and the empty result drops the F: pass.
  struct stat mine {}, theirs {};
  char folder[] = "/dev/shm/muravelt-test-XXXXXX";
  if (::stat(than.c_str(), &mine) != 0 || ::mkdtemp(folder) == nullptr) return {};
  if (::stat(folder, &theirs) != 0 || theirs.st_dev == mine.st_dev) {
    ::rmdir(folder);
    return {};
  }
  return folder;
}

TEST_F(EnvTest, CopyDataMovesUpToTheCountFromBothPositions) {
  std::string content;
  // Builds at least 100000 bytes of varying text, so a block moved to the wrong place would change
  // the output.
  for (int i = 0; content.size() < 100000; ++i) content += std::to_string(i) + " ";
  const std::string other = FolderOnOtherFileSystem(e);
  if (!other.empty()) drives.MapTo('f', other);
  for (const char* source : {"E:\\in.bin", "F:\\in.bin"}) {
    SCOPED_TRACE(source);
    if (source[0] == 'F' && other.empty()) continue;  // no second file system here
    WriteHostFile((source[0] == 'E' ? e : other) + "/in.bin", content);
    const std::int32_t in = env()->FileOpen(source, Access::Read, Share::DenyWrite);
    const std::int32_t out = env()->FileCreate("E:\\out.bin", Share::Exclusive);
    ASSERT_GT(in, 0);
    ASSERT_GT(out, 0);
    // Each handle keeps its own position: in starts at 3 and out at 2 after "ab". FileCopyData
    // reads and writes from there and advances both. After 1000 bytes, in is at 1003. The next
    // call moves rest - 1000 bytes, leaving in at the end and out at rest + 2.
    EXPECT_EQ(env()->FileSeek(3, in, SeekOrigin::Begin), 3);
    EXPECT_EQ(env()->FileWrite(out, "ab", 2), 2);
    const std::int64_t rest = static_cast<std::int64_t>(content.size()) - 3;
    EXPECT_EQ(env()->FileCopyData(in, out, 1000), 1000);
    EXPECT_EQ(env()->FileSeek(0, in, SeekOrigin::Current), 1003);
    // More asked than is left: the rest, and nothing after the end.
    EXPECT_EQ(env()->FileCopyData(in, out, rest), rest - 1000);
    EXPECT_EQ(env()->FileCopyData(in, out, 10), 0);
    EXPECT_EQ(env()->FileSeek(0, in, SeekOrigin::Current), static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(env()->FileSeek(0, out, SeekOrigin::Current), rest + 2);
    EXPECT_TRUE(env()->FileClose(in));
    EXPECT_TRUE(env()->FileClose(out));
    EXPECT_EQ(ReadHostFile(e + "/out.bin"), "ab" + content.substr(3));
  }
  if (!other.empty()) std::filesystem::remove_all(other);
}

TEST_F(EnvTest, CopyDataLeavesAFailureToTheLoopWithNothingMoved) {
  WriteHostFile(e + "/in.bin", "data");
  WriteHostFile(e + "/out.bin", "");
  const std::int32_t in = env()->FileOpen("E:\\in.bin", Access::Read, Share::DenyWrite);
  const std::int32_t readOnly = env()->FileOpen("E:\\out.bin", Access::Read, Share::DenyWrite);
  ASSERT_GT(in, 0);
  ASSERT_GT(readOnly, 0);
  // A read-only handle and the never-issued handle 9999 both give 0, the same as the end of input,
  // and the input position does not move. A copying loop therefore sees no progress and must check
  // LastError.
  for (const std::int32_t out : {readOnly, std::int32_t{9999}}) {
    EXPECT_EQ(env()->FileCopyData(in, out, 100), 0);
    EXPECT_EQ(env()->FileSeek(0, in, SeekOrigin::Current), 0);
  }
  env()->FileClose(in);
  env()->FileClose(readOnly);
  EXPECT_EQ(ReadHostFile(e + "/out.bin"), "");
}

TEST_F(EnvTest, HandlesNeverZeroEvenWithStdinClosed) {
  int saved = ::dup(0);
  ASSERT_GE(saved, 0);
  ::close(0);
  WriteHostFile(e + "/x", "x");
  std::int32_t h = env()->FileOpen("E:\\x", Access::Read, Share::DenyWrite);
  EXPECT_GT(h, 0);
  EXPECT_TRUE(env()->FileClose(h));
  ::dup2(saved, 0);
  ::close(saved);
}

TEST_F(EnvTest, OpenErrors) {
  // A missing file and a missing folder on the way give different codes. A folder opened or
  // created as a file is access denied, and a 300-character name is too long.
  EXPECT_EQ(env()->FileOpen("E:\\missing", Access::Read, Share::DenyWrite), -1);
  EXPECT_EQ(env()->LastError(), kErrFileNotFound);
  EXPECT_EQ(env()->FileOpen("E:\\nodir\\missing", Access::Read, Share::DenyWrite), -1);
  EXPECT_EQ(env()->LastError(), kErrPathNotFound);
  EXPECT_EQ(env()->FileCreate("E:\\nodir\\new", Share::Exclusive), -1);
  EXPECT_EQ(env()->LastError(), kErrPathNotFound);
  testing_support::MakeHostDirs(e + "/dir");
  EXPECT_EQ(env()->FileOpen("E:\\dir", Access::Read, Share::DenyWrite), -1);
  EXPECT_EQ(env()->LastError(), kErrAccessDenied);
  EXPECT_EQ(env()->FileCreate("E:\\dir", Share::Exclusive), -1);
  EXPECT_EQ(env()->LastError(), kErrAccessDenied);
  std::string longName(300, 'a');
  EXPECT_EQ(env()->FileCreate("E:\\" + longName, Share::Exclusive), -1);
  EXPECT_EQ(env()->LastError(), kErrFilenameTooLong);
  // A FIFO is never opened (it would hang).
  ASSERT_EQ(::mkfifo((e + "/fifo").c_str(), 0644), 0);
  EXPECT_EQ(env()->FileOpen("E:\\fifo", Access::Read, Share::DenyWrite), -1);
  EXPECT_EQ(env()->LastError(), kErrAccessDenied);
}

TEST_F(EnvTest, SecondOpenOfAHeldFileFails) {
  WriteHostFile(e + "/held", "data");
  struct Case {
    Access a1;
    Share s1;
    Access a2;
    Share s2;
    bool secondOk;
  };
  // One row per pair of opens. Only two readers that both allow other readers share the file. In
  // row 5 the second open asks to write what the first denies. In row 6 the first already writes,
  // which the second's DenyWrite refuses.
  const Case cases[] = {
      {Access::Read, Share::Exclusive, Access::Read, Share::Exclusive, false},
      {Access::Read, Share::Exclusive, Access::Read, Share::DenyWrite, false},
      {Access::Read, Share::DenyWrite, Access::Read, Share::Exclusive, false},
      {Access::Read, Share::DenyWrite, Access::Read, Share::DenyWrite, true},
      {Access::Read, Share::DenyWrite, Access::ReadWrite, Share::DenyWrite, false},
      {Access::ReadWrite, Share::DenyWrite, Access::Read, Share::DenyWrite, false},
      {Access::ReadWrite, Share::Exclusive, Access::ReadWrite, Share::Exclusive, false},
  };
  int i = 0;
  for (const auto& c : cases) {
    std::int32_t h1 = env()->FileOpen("E:\\held", c.a1, c.s1);
    ASSERT_GT(h1, 0) << i;
    std::int32_t h2 = env()->FileOpen("E:\\held", c.a2, c.s2);
    if (c.secondOk) {
      EXPECT_GT(h2, 0) << i;
      env()->FileClose(h2);
    } else {
      EXPECT_EQ(h2, -1) << i;
      EXPECT_EQ(env()->LastError(), kErrSharingViolation) << i;
    }
    // A create is refused while the file is held, and leaves it whole.
    EXPECT_EQ(env()->FileCreate("E:\\held", Share::Exclusive), -1) << i;
    EXPECT_EQ(env()->LastError(), kErrSharingViolation);
    EXPECT_EQ(ReadHostFile(e + "/held"), "data");
    EXPECT_TRUE(env()->FileClose(h1));
    ++i;
  }
  // Released: opens again.
  std::int32_t h = env()->FileOpen("E:\\held", Access::Read, Share::Exclusive);
  EXPECT_GT(h, 0);
  env()->FileClose(h);
}

TEST_F(EnvTest, LockIsSeenByAnotherProcess) {
  WriteHostFile(e + "/shared", "x");
  std::int32_t h = env()->FileOpen("E:\\shared", Access::Read, Share::Exclusive);
  ASSERT_GT(h, 0);
  // The child uses plain open and flock, not the env. It returns 0 when a non-blocking shared
  // flock is refused, which shows the exclusive open holds a flock that other processes see.
  const int status = testing_support::RunInChild([&] {
    int fd = ::open((e + "/shared").c_str(), O_RDONLY);
    return ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
  env()->FileClose(h);
}

TEST_F(EnvTest, CreateReplacesANormalFile) {
  WriteHostFile(e + "/n.txt", "old contents");
  // The create empties an existing writable file at once, before anything is written.
  std::int32_t h = env()->FileCreate("E:\\n.txt", Share::Exclusive);
  ASSERT_GT(h, 0);
  EXPECT_EQ(ReadHostFile(e + "/n.txt"), "");
  EXPECT_TRUE(env()->FileClose(h));
}

TEST_F(EnvTest, CreateRefusesReadOnlyFiles) {
  WriteHostFile(e + "/ro.txt", "keep");
  ASSERT_EQ(::chmod((e + "/ro.txt").c_str(), 0444), 0);
  EXPECT_EQ(env()->FileCreate("E:\\ro.txt", Share::Exclusive), -1);
  EXPECT_EQ(env()->LastError(), kErrAccessDenied);
  EXPECT_EQ(ReadHostFile(e + "/ro.txt"), "keep");
}

TEST_F(EnvTest, CreateRefusesHiddenAndSystemFiles) {
  WriteHostFile(e + "/h.txt", "keep");
  if (!UserXattrs(e + "/h.txt")) GTEST_SKIP() << "no user xattrs on the temporary folder";
  // Each value has the hidden or system bit, in either case of hex prefix, and "0x22" shows extra
  // bits do not hide them. Every one refuses the create and leaves the content.
  for (const char* value : {"0x2", "0x4", "0x22", "0X6"}) {
    ASSERT_EQ(::setxattr((e + "/h.txt").c_str(), "user.DOSATTRIB", value, std::strlen(value), 0), 0);
    EXPECT_EQ(env()->FileCreate("E:\\h.txt", Share::Exclusive), -1) << value;
    EXPECT_EQ(env()->LastError(), kErrAccessDenied);
    EXPECT_EQ(ReadHostFile(e + "/h.txt"), "keep");
  }
  // Archive alone does not count.
  ASSERT_EQ(::setxattr((e + "/h.txt").c_str(), "user.DOSATTRIB", "0x20", 4, 0), 0);
  std::int32_t h = env()->FileCreate("E:\\h.txt", Share::Exclusive);
  EXPECT_GT(h, 0);
  env()->FileClose(h);
}

TEST_F(EnvTest, ReplaceRenamesOverTheOldFile) {
  WriteHostFile(e + "/new.tmp", "new");
  WriteHostFile(e + "/a.txt", "old");
  ASSERT_TRUE(env()->FileReplace("E:\\new.tmp", "E:\\a.txt"));
  EXPECT_EQ(ReadHostFile(e + "/a.txt"), "new");
  EXPECT_FALSE(env()->FileExists("E:\\new.tmp"));
  // Without an old file it is a plain rename.
  WriteHostFile(e + "/new.tmp", "first");
  ASSERT_TRUE(env()->FileReplace("E:\\new.tmp", "E:\\b.txt"));
  EXPECT_EQ(ReadHostFile(e + "/b.txt"), "first");
}

// A target held through another handle gives a sharing violation, and a read-only one gives access
// denied. In both cases the target and the source keep their contents.
TEST_F(EnvTest, ReplaceRefusesAHeldOrReadOnlyFile) {
  WriteHostFile(e + "/new.tmp", "new");
  WriteHostFile(e + "/held.txt", "held");
  std::int32_t h = env()->FileOpen("E:\\held.txt", Access::Read, Share::DenyWrite);
  ASSERT_GT(h, 0);
  EXPECT_FALSE(env()->FileReplace("E:\\new.tmp", "E:\\held.txt"));
  EXPECT_EQ(env()->LastError(), kErrSharingViolation);
  env()->FileClose(h);
  WriteHostFile(e + "/ro.txt", "keep");
  ASSERT_EQ(::chmod((e + "/ro.txt").c_str(), 0444), 0);
  EXPECT_FALSE(env()->FileReplace("E:\\new.tmp", "E:\\ro.txt"));
  EXPECT_EQ(env()->LastError(), kErrAccessDenied);
  EXPECT_EQ(ReadHostFile(e + "/held.txt"), "held");
  EXPECT_EQ(ReadHostFile(e + "/ro.txt"), "keep");
  EXPECT_EQ(ReadHostFile(e + "/new.tmp"), "new");
}

TEST_F(EnvTest, InfoOfAnOpenFile) {
  WriteHostFile(e + "/f", std::string(70000, 'x'));
  testing_support::SetHostMTime(e + "/f", DateTime{2004, 1, 20, 9, 0, 0});
  // The attributes are set through the path after the time was set, and the time read below shows
  // they did not change it.
  ASSERT_TRUE(env()->FileSetAttr("E:\\f", faHidden | faSysFile | faReadOnly));
  std::int32_t h = env()->FileOpen("E:\\f", Access::Read, Share::Exclusive);
  ASSERT_GT(h, 0);
  DosDateTime time = 0;
  std::int64_t size = 0;
  std::int32_t attr = 0;
  ASSERT_TRUE(env()->FileGetInfo(h, &time, &size, &attr));
  EXPECT_EQ(size, 70000);
  EXPECT_EQ(FromDos(time), (DateTime{2004, 1, 20, 9, 0, 0}));
  EXPECT_EQ(attr, env()->FileGetAttr("E:\\f"));
  // Archive is reported for a file even though it was not set. The size is above 65535, so a
  // 16-bit size would show.
  EXPECT_EQ(attr, faArchive | faHidden | faSysFile | faReadOnly);
  // A null out-pointer skips that field.
  ASSERT_TRUE(env()->FileGetInfo(h, nullptr, &size, nullptr));
  env()->FileClose(h);
  EXPECT_FALSE(env()->FileGetInfo(h, &time, &size, nullptr));
  EXPECT_EQ(env()->LastError(), kErrInvalidHandle);
}

// The identity follows the symlink C:\link into E:'s folder, so two paths to one folder compare
// equal, and a different folder does not. A file is no folder and gives kErrPathNotFound.
TEST_F(EnvTest, FolderIdentityFollowsTheFolderNotTheName) {
  const std::string c = drives.Host('c');
  ASSERT_EQ(::mkdir((e + "/d").c_str(), 0755), 0);
  ASSERT_EQ(::symlink((e + "/d").c_str(), (c + "/link").c_str()), 0);
  FolderId viaE, viaLink, root;
  ASSERT_TRUE(env()->FolderIdentity("E:\\d", &viaE));
  ASSERT_TRUE(env()->FolderIdentity("C:\\link", &viaLink));
  ASSERT_TRUE(env()->FolderIdentity("E:\\", &root));
  EXPECT_EQ(viaE, viaLink);
  EXPECT_FALSE(viaE == root);
  WriteHostFile(e + "/file", "x");
  EXPECT_FALSE(env()->FolderIdentity("E:\\file", &root));
  EXPECT_EQ(env()->LastError(), kErrPathNotFound);
}

TEST_F(EnvTest, ExistsCreateDirDelete) {
  EXPECT_TRUE(env()->DirectoryExists("E:\\"));
  EXPECT_FALSE(env()->FileExists("E:\\"));
  EXPECT_TRUE(env()->CreateDir("E:\\新しいフォルダ"));
  EXPECT_TRUE(env()->DirectoryExists("E:\\新しいフォルダ"));
  EXPECT_FALSE(env()->FileExists("E:\\新しいフォルダ"));
  // Creating an existing folder gives kErrFileExists, and a missing parent gives kErrPathNotFound.
  // DeleteFile refuses a folder, and a second delete of a file gives kErrFileNotFound.
  EXPECT_FALSE(env()->CreateDir("E:\\新しいフォルダ"));
  EXPECT_EQ(env()->LastError(), kErrFileExists);
  EXPECT_FALSE(env()->CreateDir("E:\\no\\such"));
  EXPECT_EQ(env()->LastError(), kErrPathNotFound);
  WriteHostFile(e + Utf8(u8"/新しいフォルダ/表.txt"), "x");
  EXPECT_TRUE(env()->FileExists("E:\\新しいフォルダ\\表.txt"));
  EXPECT_FALSE(env()->DirectoryExists("E:\\新しいフォルダ\\表.txt"));
  EXPECT_FALSE(env()->DeleteFile("E:\\新しいフォルダ"));
  EXPECT_TRUE(env()->DeleteFile("E:\\新しいフォルダ\\表.txt"));
  EXPECT_FALSE(env()->FileExists("E:\\新しいフォルダ\\表.txt"));
  EXPECT_FALSE(env()->DeleteFile("E:\\新しいフォルダ\\表.txt"));
  EXPECT_EQ(env()->LastError(), kErrFileNotFound);
}

TEST_F(EnvTest, ReadOnlyAttribute) {
  WriteHostFile(e + "/a.txt", "x");
  EXPECT_EQ(env()->FileGetAttr("E:\\a.txt"), faArchive);
  // Setting read-only clears every write bit (0222), and clearing it restores the owner's write
  // bit. A file always shows faArchive, a folder shows only faDirectory, and a missing path gives
  // -1.
  EXPECT_TRUE(env()->FileSetAttr("E:\\a.txt", faReadOnly | faArchive));
  struct stat st;
  ASSERT_EQ(::stat((e + "/a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  EXPECT_EQ(env()->FileGetAttr("E:\\a.txt"), faReadOnly | faArchive);
  EXPECT_TRUE(env()->FileSetAttr("E:\\a.txt", faArchive));
  ASSERT_EQ(::stat((e + "/a.txt").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
  EXPECT_EQ(env()->FileGetAttr("E:\\a.txt"), faArchive);
  EXPECT_EQ(env()->FileGetAttr("E:\\missing"), -1);
  EXPECT_EQ(env()->LastError(), kErrFileNotFound);
  testing_support::MakeHostDirs(e + "/d");
  EXPECT_EQ(env()->FileGetAttr("E:\\d"), faDirectory);
}

TEST_F(EnvTest, HiddenAndSystemRoundTrip) {
  WriteHostFile(e + "/hs.txt", "x");
  if (!UserXattrs(e + "/hs.txt")) GTEST_SKIP() << "no user xattrs on the temporary folder";
  // Hidden and system are kept as hex text in user.DOSATTRIB: hidden alone is "0x2", and hidden
  // with system is "0x6". Read-only stays in the mode bits and is not written to the attribute.
  EXPECT_TRUE(env()->FileSetAttr("E:\\hs.txt", faHidden | faArchive));
  EXPECT_EQ(DosAttrib(e + "/hs.txt"), "0x2");
  EXPECT_EQ(env()->FileGetAttr("E:\\hs.txt"), faHidden | faArchive);
  EXPECT_TRUE(env()->FileSetAttr("E:\\hs.txt", faHidden | faSysFile | faReadOnly));
  EXPECT_EQ(DosAttrib(e + "/hs.txt"), "0x6");
  EXPECT_EQ(env()->FileGetAttr("E:\\hs.txt"), faHidden | faSysFile | faReadOnly | faArchive);
  EXPECT_TRUE(env()->FileSetAttr("E:\\hs.txt", faArchive));
  EXPECT_EQ(env()->FileGetAttr("E:\\hs.txt"), faArchive);
  // Neither flag: the xattr is gone.
  errno = 0;
  EXPECT_LT(::getxattr((e + "/hs.txt").c_str(), "user.DOSATTRIB", nullptr, 0), 0);
  EXPECT_EQ(errno, ENODATA);
  // A Wine or Samba value with more bits is read by its hidden/system bits.
  ASSERT_EQ(::setxattr((e + "/hs.txt").c_str(), "user.DOSATTRIB", "0x27", 4, 0), 0);
  EXPECT_EQ(env()->FileGetAttr("E:\\hs.txt"), faHidden | faSysFile | faArchive);
  // Text that is not a number reads as neither flag.
  ASSERT_EQ(::setxattr((e + "/hs.txt").c_str(), "user.DOSATTRIB", "junk", 4, 0), 0);
  EXPECT_EQ(env()->FileGetAttr("E:\\hs.txt"), faArchive);
}

class TzGuard {
 public:
  // Sets TZ and calls tzset so local-time conversions use the new zone at once. The destructor
  // puts back the old value, or unsets TZ if there was none, and calls tzset again.
  explicit TzGuard(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~TzGuard() {
    if (had_) ::setenv("TZ", old_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

// Returns the DOS time of the first entry FindFirst lists for path, or -1 when nothing is listed.
DosDateTime ListedTime(const std::string& path) {
  auto l = Env::Default()->FindFirst(path, faAnyFile);
  FindData d;
  if (!l || !l->Next(&d)) return -1;
  return d.Time;
}

TEST_F(EnvTest, DosTimeRoundTripInSummerAndWinter) {
  TzGuard tz("Europe/Berlin");
  // A summer date, a winter date, and the two ends of the DOS range. All have even seconds, since
  // a DOS time keeps seconds in steps of two.
  const DateTime dates[] = {{2023, 7, 15, 12, 34, 56}, {2023, 1, 15, 8, 0, 2},
                            {1980, 1, 1, 0, 0, 0}, {2107, 12, 31, 23, 59, 58}};
  for (const auto& dt : dates) {
    std::int32_t h = env()->FileCreate("E:\\t.txt", Share::Exclusive);
    ASSERT_GT(h, 0);
    // The date is set on an open handle and read back through a listing after close, so it lasts
    // past the close.
    ASSERT_TRUE(env()->FileSetDate(h, ToDos(dt)));
    ASSERT_TRUE(env()->FileClose(h));
    EXPECT_EQ(FromDos(ListedTime("E:\\t.txt")), dt);
  }
  // Summer time is UTC+2 in Berlin: 12:34:56 local is 10:34:56 UTC.
  std::int32_t h = env()->FileCreate("E:\\t.txt", Share::Exclusive);
  ASSERT_TRUE(env()->FileSetDate(h, ToDos({2023, 7, 15, 12, 34, 56})));
  env()->FileClose(h);
  struct stat st;
  ASSERT_EQ(::stat((e + "/t.txt").c_str(), &st), 0);
  struct tm utc;
  gmtime_r(&st.st_mtim.tv_sec, &utc);
  EXPECT_EQ(utc.tm_hour, 10);
  // A winter file read in summer keeps its winter reading (the rule of its
  // own date): set from the host as local time, read back the same.
  testing_support::SetHostMTime(e + "/t.txt", {2023, 1, 15, 8, 0, 2});
  EXPECT_EQ(FromDos(ListedTime("E:\\t.txt")), (DateTime{2023, 1, 15, 8, 0, 2}));
}

// From a known UTC both ways: each date is read and written with the rule
// of its own date, whatever the season of the run.
TEST_F(EnvTest, StoredUtcIsTheLocalTimeOfItsOwnDate) {
  TzGuard tz("Europe/Berlin");
  struct Case {
    time_t utc;
    DateTime local;
  };
  const Case cases[] = {
      {1689417296, {2023, 7, 15, 12, 34, 56}},  // 10:34:56 UTC, summer time UTC+2
      {1673766002, {2023, 1, 15, 8, 0, 2}},     // 07:00:02 UTC, winter time UTC+1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    WriteHostFile(e + "/t.txt", "x");
    // UTIME_OMIT leaves the access time as it is, and the second entry sets the modification time
    // to the case's UTC second.
    struct timespec times[2] = {{0, UTIME_OMIT}, {c.utc, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (e + "/t.txt").c_str(), times, 0), 0);
    EXPECT_EQ(FromDos(ListedTime("E:\\t.txt")), c.local);
    std::int32_t h = env()->FileOpen("E:\\t.txt", Access::Read, Share::DenyWrite);
    ASSERT_GT(h, 0);
    DosDateTime open = 0;
    std::int64_t size = 0;
    ASSERT_TRUE(env()->FileGetInfo(h, &open, &size, nullptr));
    EXPECT_EQ(FromDos(open), c.local);
    ASSERT_TRUE(env()->FileClose(h));

    // Deleting first means the create makes a new file with a fresh time, which only FileSetDate
    // can bring back to c.utc.
    ASSERT_TRUE(::unlink((e + "/t.txt").c_str()) == 0);
    h = env()->FileCreate("E:\\t.txt", Share::Exclusive);
    ASSERT_GT(h, 0);
    ASSERT_TRUE(env()->FileSetDate(h, ToDos(c.local)));
    ASSERT_TRUE(env()->FileClose(h));
    struct stat st;
    ASSERT_EQ(::stat((e + "/t.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, c.utc);
  }
}

// A lock file is deleted by its holder only while the path still names the
// file it holds: another copy's file put there is left alone.
TEST_F(EnvTest, ALockFileIsDeletedOnlyWhileItIsTheOneHeld) {
  std::int32_t h = env()->HoldLockFile("E:\\x.lck");
  ASSERT_GT(h, 0);
  // A second hold of the same lock file fails even within the same process.
  EXPECT_EQ(env()->HoldLockFile("E:\\x.lck"), -1);
  EXPECT_EQ(env()->LastError(), kErrSharingViolation);
  EXPECT_TRUE(env()->ReleaseLockFile(h, "E:\\x.lck"));
  EXPECT_FALSE(std::filesystem::exists(e + "/x.lck"));

  h = env()->HoldLockFile("E:\\x.lck");
  ASSERT_GT(h, 0);
  WriteHostFile(e + "/other", "another copy's");
  // The rename puts another file at the path while h still holds the first one. Release still
  // succeeds, but it leaves the file now at the path in place.
  ASSERT_EQ(::rename((e + "/other").c_str(), (e + "/x.lck").c_str()), 0);
  EXPECT_TRUE(env()->ReleaseLockFile(h, "E:\\x.lck"));
  EXPECT_EQ(ReadHostFile(e + "/x.lck"), "another copy's");
}

TEST_F(EnvTest, TimesOutsideTheDosRangeAreClamped) {
  WriteHostFile(e + "/old.txt", "x");
  WriteHostFile(e + "/future.txt", "x");
  struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
  // 365 days after the epoch, which is before the DOS range begins, so the time reads as DosMin.
  // The 2108 time is past the range and reads as DosMax.
  times[1].tv_sec = 86400 * 365;  // 1971
  ASSERT_EQ(::utimensat(AT_FDCWD, (e + "/old.txt").c_str(), times, 0), 0);
  times[1].tv_sec = static_cast<time_t>(4354819200LL);  // 2108-01-01
  ASSERT_EQ(::utimensat(AT_FDCWD, (e + "/future.txt").c_str(), times, 0), 0);
  EXPECT_EQ(FromDos(ListedTime("E:\\old.txt")), DosMin());
  EXPECT_EQ(FromDos(ListedTime("E:\\future.txt")), DosMax());
}

TEST_F(EnvTest, FreeSpaceOfADrive) {
  DiskSpace s;
  ASSERT_TRUE(env()->GetDiskSpace('e', &s));
  EXPECT_GT(s.bytesPerSector, 0u);
  EXPECT_GT(s.sectorsPerCluster, 0u);
  EXPECT_GT(s.totalClusters, 0u);
  EXPECT_LE(s.freeClusters, s.totalClusters);
  struct statvfs vfs;
  ASSERT_EQ(::statvfs(e.c_str(), &vfs), 0);
  // The cluster size equals statvfs's fragment size, and the cluster count equals its block count.
  // When the fragment size is a multiple of 512, the sector is 512 bytes; a 4096-byte fragment,
  // for example, gives 8 sectors per cluster.
  EXPECT_EQ(static_cast<std::uint64_t>(s.bytesPerSector) * s.sectorsPerCluster, vfs.f_frsize);
  EXPECT_EQ(s.totalClusters, vfs.f_blocks);
  if (vfs.f_frsize % 512 == 0) {
    EXPECT_EQ(s.bytesPerSector, 512u);
  }
  // A drive whose folder is gone is not ready.
  drives.MapTo('g', "/no/such/folder/at/all");
  EXPECT_FALSE(env()->GetDiskSpace('G', &s));
  EXPECT_EQ(env()->LastError(), kErrNotReady);
  EXPECT_EQ(env()->FileOpen("G:\\a", Access::Read, Share::DenyWrite), -1);
  EXPECT_EQ(env()->LastError(), kErrNotReady);
}

TEST_F(EnvTest, ClockIsReplaceable) {
  // SetClock fixes what Now() returns.
  drives.SetClock({2004, 1, 24, 10, 15, 30});
  EXPECT_EQ(env()->Now(), (DateTime{2004, 1, 24, 10, 15, 30}));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(EnvTest, WritingAReadOnlyFileIsRefused) {
  WriteHostFile(e + "/ro.txt", "keep");
  ASSERT_EQ(::chmod((e + "/ro.txt").c_str(), 0444), 0);
  // A read-only file cannot be opened for writing. A handle opened for reading cannot write, and
  // the file cannot be deleted.
  EXPECT_EQ(env()->FileOpen("E:\\ro.txt", Access::ReadWrite, Share::Exclusive), -1);
  EXPECT_EQ(env()->LastError(), kErrAccessDenied);
  std::int32_t h = env()->FileOpen("E:\\ro.txt", Access::Read, Share::Exclusive);
  ASSERT_GT(h, 0);
  EXPECT_EQ(env()->FileWrite(h, "x", 1), -1);  // open for reading only
  EXPECT_EQ(env()->LastError(), kErrAccessDenied);
  EXPECT_TRUE(env()->FileClose(h));
  EXPECT_FALSE(env()->DeleteFile("E:\\ro.txt"));
  EXPECT_EQ(env()->LastError(), kErrAccessDenied);
}

TEST(PrivateMount, WriteOnAFullMediumFallsShort) {
  // On a 64 KiB tmpfs, a 100 KiB write returns the short count it managed (possibly 0) and sets
  // kErrDiskFull, instead of returning -1. The next write fails outright, and the space reported
  // is exactly 64 KiB with nothing free.
  int r = RunWithPrivateMount("tmpfs", "size=64k", [](const std::string& folder) -> int {
    PosixEnvOptions o;
    o.drives = {{'e', DriveKind::Removable, folder}};
    auto env = NewPosixEnv(o);
    std::int32_t h = env->FileCreate("E:\\big.bin", Share::Exclusive);
    CHILD_CHECK(h > 0);
    std::string block(100 * 1024, 'x');
    std::int32_t n = env->FileWrite(h, block.data(), static_cast<std::int32_t>(block.size()));
    CHILD_CHECK(n >= 0 && n < static_cast<std::int32_t>(block.size()));
    CHILD_CHECK(env->LastError() == kErrDiskFull);
    CHILD_CHECK(env->FileWrite(h, "y", 1) == -1);
    CHILD_CHECK(env->LastError() == kErrDiskFull);
    CHILD_CHECK(env->FileClose(h));
    DiskSpace s;
    CHILD_CHECK(env->GetDiskSpace('e', &s));
    CHILD_CHECK(s.totalClusters * s.sectorsPerCluster * s.bytesPerSector == 64 * 1024);
    CHILD_CHECK(s.freeClusters == 0);
    return 0;
  });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "the kernel refused a private tmpfs mount";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

TEST(PrivateMount, NoUserXattrsIsNoError) {
  // ramfs keeps no extended attributes at all.
  int r = RunWithPrivateMount("ramfs", nullptr, [](const std::string& folder) -> int {
    PosixEnvOptions o;
    o.drives = {{'r', DriveKind::Ram, folder}};
    auto env = NewPosixEnv(o);
    std::int32_t h = env->FileCreate("R:\\a.txt", Share::Exclusive);
    CHILD_CHECK(h > 0);
    CHILD_CHECK(env->FileClose(h));
    // On ramfs, setting hidden and system succeeds but they are not kept, so only archive reads
    // back. Read-only still works through the mode bits.
    CHILD_CHECK(env->FileSetAttr("R:\\a.txt", faHidden | faSysFile));
    CHILD_CHECK(env->FileGetAttr("R:\\a.txt") == faArchive);
    CHILD_CHECK(env->FileSetAttr("R:\\a.txt", faReadOnly));
    CHILD_CHECK(env->FileGetAttr("R:\\a.txt") == (faArchive | faReadOnly));
    CHILD_CHECK(env->FileSetAttr("R:\\a.txt", faArchive));
    auto l = env->FindFirst("R:\\*.*", 0);
    CHILD_CHECK(l != nullptr);
    FindData d;
    CHILD_CHECK(l->Next(&d) && d.Name == "a.txt" && d.Attr == faArchive);
    // The create over the file works once read-only has been cleared, since no hidden or system
    // flag was kept.
    h = env->FileCreate("R:\\a.txt", Share::Exclusive);
    CHILD_CHECK(h > 0);
    CHILD_CHECK(env->FileClose(h));
    return 0;
  });
  if (r == testing_support::kNoPrivateMount) GTEST_SKIP() << "the kernel refused a private ramfs mount";
  EXPECT_EQ(r, 0) << "see the failed check above";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(PosixEnvRoot, DriveOnTheRootFolder) {
  PosixEnvOptions o;
  o.drives = {{'c', DriveKind::Fixed, "/"}, {'t', DriveKind::Ram, "/tmp/"}};
  auto env = NewPosixEnv(o);
  // With C: on "/", a ".." never climbs above "/", and forward slashes are accepted. Host paths
  // are normalized before matching, and /tmpx falls to C: because T: matches only the whole
  // component /tmp.
  EXPECT_EQ(env->ToHostPath("C:\\"), "/");
  EXPECT_EQ(env->ToHostPath("C:\\usr\\bin"), "/usr/bin");
  EXPECT_EQ(env->ToHostPath("C:\\..\\usr\\..\\..\\etc"), "/etc");
  EXPECT_EQ(env->ToHostPath("c:/usr/./lib"), "/usr/lib");
  EXPECT_EQ(env->ToHostPath("T:\\x"), "/tmp/x");  // the trailing "/" of a folder is dropped
  EXPECT_EQ(env->ToDrivePath("/usr/bin/env"), "C:\\usr\\bin\\env");
  EXPECT_EQ(env->ToDrivePath("/tmp/a"), "T:\\a");
  EXPECT_EQ(env->ToDrivePath("/tmp"), "T:\\");
  EXPECT_EQ(env->ToDrivePath("/tmpx"), "C:\\tmpx");
  EXPECT_EQ(env->ToDrivePath("/usr/../tmp/./b"), "T:\\b");
  EXPECT_TRUE(env->DirectoryExists("C:\\"));
  EXPECT_TRUE(env->DirectoryExists("c:\\proc"));
}

TEST(PosixEnvRoot, TheRunningProgramIsOnADrive) {
  // The default options come from the host's own drive table or from detected drives. The test
  // skips when the test program's folder lies on none of them.
  PosixEnvOptions o = DefaultPosixEnvOptions();
  ASSERT_FALSE(o.exeHostPath.empty());
  auto env = NewPosixEnv(o);
  if (env->ToDrivePath(o.exeHostPath) == std::nullopt) GTEST_SKIP() << "a drives.conf without this folder";
  std::string path = env->ExePath();
  EXPECT_EQ(path[1], ':');
  EXPECT_NE(path.find("platform_tests"), std::string::npos);
  EXPECT_EQ(env->ToHostPath(path), o.exeHostPath);
  EXPECT_NE(Env::Default(), nullptr);
}

}  // namespace
}  // namespace platform
