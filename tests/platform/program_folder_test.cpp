/*
 * Tests how the program picks the folder for its own files. The executable's folder is used when a
 * probe finds it writable; otherwise the user's data folder is used, which is an absolute
 * XDG_DATA_HOME or else HOME plus ".local/share", with a program subfolder added. The choice also
 * lists the drive tables to read. Pure cases pass a fake probe, while the real probe, link
 * resolution and the full lookup run on temporary folders, some in forked children so that
 * rlimits, mounts and environment changes stay there.
 */
#include "platform/posix/program_folder.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "process_runner.h"

namespace platform {
namespace {

// One table row: the executable's folder, what the fake probe answers for it, the user's folders,
// and the expected folder and kind.
struct FolderCase {
  const char* name;
  const char* exeFolder;
  bool exeWritable;
  UserFolders user;
  const char* folder;
  bool isUserData;
};

// The system-wide drive table, listed after the program's own only when the user's data folder was
// chosen.
const std::string kSystemTable = "/etc/muravelt/drives.conf";

TEST(ProgramFolder, WritableFolderKeepsFilesNextToTheExecutableElseTheUsersDataFolder) {
  // Trailing slashes are dropped from every input, as in "/home/u/" giving
  // "/home/u/.local/share/muravelt", and a relative XDG value falls back to HOME.
  const FolderCase cases[] = {
      {"writable", "/opt/m", true, {"", "/home/u"}, "/opt/m", false},
      {"writable, XDG set", "/opt/m", true, {"/x/data", "/home/u"}, "/opt/m", false},
      {"writable, slash kept off", "/opt/m/", true, {"", ""}, "/opt/m", false},
      {"writable root", "/", true, {"", ""}, "/", false},
      {"read-only, XDG set", "/usr/bin", false, {"/x/data", "/home/u"}, "/x/data/muravelt", true},
      {"read-only, XDG with slash", "/usr/bin", false, {"/x/data/", "/home/u"}, "/x/data/muravelt", true},
      {"read-only, no XDG", "/usr/bin", false, {"", "/home/u/"}, "/home/u/.local/share/muravelt", true},
      {"read-only, relative XDG ignored", "/usr/bin", false, {"data", "/home/u"},
       "/home/u/.local/share/muravelt", true},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> asked;
    const ProgramFolder got = ChooseProgramFolder(c.exeFolder, c.user, [&](const std::string& f) {
      asked.push_back(f);
      return c.exeWritable;
    });
    EXPECT_EQ(got.folder, c.folder);
    EXPECT_EQ(got.isUserData, c.isUserData);
    EXPECT_EQ(asked.size(), 1u);  // only the executable's folder is probed
    // At the root the table is "/drives.conf", not "//drives.conf".
    const std::string own = got.folder == "/" ? "/drives.conf" : got.folder + "/drives.conf";
    if (c.isUserData)
      EXPECT_EQ(got.driveTables, (std::vector<std::string>{own, kSystemTable}));
    else
      EXPECT_EQ(got.driveTables, (std::vector<std::string>{own}));
  }
}

TEST(ProgramFolder, ReadOnlyFolderWithoutAnyAbsoluteHomeIsAnError) {
  // Neither pair has an absolute folder: one is empty, the other relative.
  for (const UserFolders& user : {UserFolders{"", ""}, UserFolders{"data", "home"}}) {
    EXPECT_THROW(ChooseProgramFolder("/usr/bin", user, [](const std::string&) { return false; }),
                 PlatformError);
  }
}

// A folder from mkdtemp, removed on destruction; the path stays empty if creation failed.
class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/muravelt-progdir-XXXXXX";
    if (::mkdtemp(tmpl) != nullptr) path_ = tmpl;
  }
  ~TempFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // A child may have left "bin" at mode 0555 with chmod, which would stop remove_all from
    // deleting inside it.
    std::filesystem::permissions(path_ + "/bin", std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(ProgramFolder, ProbeCreatesFilesOnlyWhereAllowedAndLeavesNothingBehind) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  EXPECT_TRUE(CanCreateFilesIn(temp.path()));
  // The probe removes whatever it created.
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
  // A folder that does not exist yields false, not an exception.
  EXPECT_FALSE(CanCreateFilesIn(temp.path() + "/missing"));
}

TEST(ProgramFolder, AProbeThatCannotTellIsAnError) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  const int status = testing_support::RunInChild([&] {
    // No descriptor left: the probe cannot be made at all. The limit is
    // back before the error is looked at, as the sanitizers' checks of it
    // need descriptors of their own.
    struct rlimit before;
    // Exit code 2 marks a setup failure, 1 a wrong outcome.
    if (::getrlimit(RLIMIT_NOFILE, &before) != 0) return 2;
    // The soft limit drops to zero while the hard limit is kept, so the old limit can be set again
    // afterwards.
    const struct rlimit none = {0, before.rlim_max};
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0) return 2;
    try {
      CanCreateFilesIn(temp.path());
    } catch (const PlatformError& error) {
      ::setrlimit(RLIMIT_NOFILE, &before);
      const std::string expected = "プログラムのフォルダ " + temp.path() +
                                   " に書き込めるか確かめられません (ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます)";
      return error.what() == expected ? 0 : 1;
    }
    // Reached when the probe returned instead of throwing.
    return 1;
  });
  EXPECT_EQ(status, 0);
}

// Makes folder unwritable for this process: a read-only bind mount in a
// private mount namespace when running as root (whom permission bits do
// not stop), else its permission bits. Runs in a child. Empty on success,
// else why the system refused.
std::string MakeUnwritable(const std::string& folder) {
  // Below root the mode bits are enough.
  if (::geteuid() != 0) {
    return ::chmod(folder.c_str(), 0555) == 0 ? "" : std::string("chmod: ") + std::strerror(errno);
  }
  if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
  // Making "/" private first keeps the new mounts from spreading to the parent's namespace. The
  // bind of the folder onto itself only becomes read-only through a separate remount.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    return std::string("mount: ") + std::strerror(errno);
  return "";
}

TEST(ProgramFolder, OwnFilesAreNamedByTheirFoldersRealPathWhenADriveHoldsIt) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  std::filesystem::create_directories(temp.path() + "/real/data");
  ASSERT_EQ(::symlink((temp.path() + "/real").c_str(), (temp.path() + "/link").c_str()), 0);
  const std::string viaLink = temp.path() + "/link/data";
  const std::string real = std::filesystem::canonical(viaLink).string();
  // Guards that the link really resolves to another path, so the two checks below can differ.
  ASSERT_NE(real, viaLink);
  auto onADrive = [](const std::string&) { return true; };
  auto onNoDrive = [](const std::string&) { return false; };
  EXPECT_EQ(LinkFreeFolder(viaLink, onADrive), real);
  EXPECT_EQ(LinkFreeFolder(viaLink, onNoDrive), viaLink);
  // A path that cannot be resolved comes back unchanged.
  EXPECT_EQ(LinkFreeFolder(temp.path() + "/missing", onADrive), temp.path() + "/missing");
}

// The real rule on a real folder: run in a child so that the mount
// namespace and the environment stay its own. The child writes "skip: why"
// or the failure to the pipe.
TEST(ProgramFolder, InstalledProgramOnAReadOnlyFolderUsesTheCreatedDataFolder) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  const std::string bin = temp.path() + "/bin";
  const std::string data = temp.path() + "/data";
  ASSERT_EQ(::mkdir(bin.c_str(), 0755), 0);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::close(fds[0]);
    // The message goes to the parent, and _exit ends the forked copy without running the gtest
    // state and destructors it inherited.
    auto say = [&](const std::string& text, int code) {
      ssize_t written = ::write(fds[1], text.data(), text.size());
      (void)written;
      ::_exit(code);
    };
    // Checked while "bin" is still writable.
    if (LocateProgramFolder(bin).folder != bin) say("writable folder not kept", 1);
    const std::string refused = MakeUnwritable(bin);
    if (!refused.empty()) say("skip: the system refused a read-only folder (" + refused + ")", 0);
    // First with XDG_DATA_HOME set, then with it unset and HOME pointing inside the temporary
    // folder.
    for (const char* xdg : {"set", "unset"}) {
      std::string expected = data + "/muravelt";
      if (std::strcmp(xdg, "set") == 0) {
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
      } else {
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", (temp.path() + "/home").c_str(), 1);
        expected = temp.path() + "/home/.local/share/muravelt";
      }
      try {
        const ProgramFolder got = LocateProgramFolder(bin);
        if (got.folder != expected) say(std::string(xdg) + ": got " + got.folder, 1);
        // The chosen data folder must be created, not just named.
        if (!std::filesystem::is_directory(expected)) say(std::string(xdg) + ": not created", 1);
      } catch (const PlatformError& e) {
        say(std::string(xdg) + ": " + e.what(), 1);
      }
    }
    // An empty message with code 0 means every check held.
    say("", 0);
  }
  ::close(fds[1]);
  std::string message;
  char buffer[256];
  // Reads to end of file, which comes only once the child exits. The parent's own write end was
  // closed above, otherwise read would block.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The six characters of "skip: " are stripped for the skip reason.
  if (message.rfind("skip: ", 0) == 0) GTEST_SKIP() << message.substr(6);
  EXPECT_EQ(WEXITSTATUS(status), 0) << message;
}

}  // namespace
}  // namespace platform
