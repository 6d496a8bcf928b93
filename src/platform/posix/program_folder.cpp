#include "platform/posix/program_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "platform/errors.h"
#include "platform/posix/error_state.h"

namespace platform {

namespace {

constexpr const char* kSystemDriveTable = "/etc/muravelt/drives.conf";

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string Join(const std::string& folder, const char* name) {
  return folder == "/" ? "/" + std::string(name) : folder + "/" + name;
}

int OpenRetry(const char* path, int flags, mode_t mode) {
  for (;;) {
    const int fd = ::open(path, flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Errors of a create that say this user may not create files there.
bool IsRefusal(int e) {
  return e == EACCES || e == EPERM || e == EROFS || e == ENOENT || e == ENOTDIR;
}
// Errors of a create that say nothing about the right to create.
bool IsNotAboutPermission(int e) { return e == ENOSPC || e == EDQUOT; }

std::string HomeFromPasswordFile() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr)
    return {};
  return found->pw_dir;
}

[[noreturn]] void CannotMake(const std::string& folder, int e) {
  throw PlatformError("データフォルダ " + cp932::FromUtf8Lossy(folder) + " を作れません (" +
                      cp932::FromUtf8Lossy(std::strerror(e)) + ")");
}

// Creates folder and its missing parents, private to the user as the
// desktop conventions ask of the folders they name.
void MakeFolders(const std::string& folder) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = end == std::string::npos ? folder : folder.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) CannotMake(folder, errno);
    if (end == std::string::npos) break;
  }
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) CannotMake(folder, errno);
  if (!S_ISDIR(st.st_mode)) CannotMake(folder, ENOTDIR);
}

}  // namespace

ProgramFolder ChooseProgramFolder(const std::string& exeFolder, const UserFolders& user,
                                  const std::function<bool(const std::string&)>& isWritable) {
  ProgramFolder program;
  const std::string exe = WithoutTrailingSlashes(exeFolder);
  if (isWritable(exe)) {
    program.folder = exe;
    program.driveTables = {Join(exe, "drives.conf")};
    return program;
  }
  std::string dataHome;
  if (IsAbsolute(user.xdgDataHome)) dataHome = WithoutTrailingSlashes(user.xdgDataHome);
  else if (IsAbsolute(user.home)) dataHome = Join(WithoutTrailingSlashes(user.home), ".local/share");
  else
    throw PlatformError("実行ファイルのフォルダ " + cp932::FromUtf8Lossy(exe) +
                        " に書き込めず、利用者のデータフォルダも分かりません"
                        " (HOME も XDG_DATA_HOME も絶対パスではありません)");
  program.folder = Join(dataHome, "muravelt");
  program.isUserData = true;
  program.driveTables = {Join(program.folder, "drives.conf"), kSystemDriveTable};
  return program;
}

bool CanCreateFilesIn(const std::string& folder) {
  // An unnamed file leaves nothing behind; file systems without them (FAT,
  // some network ones) get a named one, removed at once.
  int fd = OpenRetry(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string probe = Join(folder, ".muravelt-probe-") +
                                std::to_string(::getpid()) + "-" + std::to_string(attempt);
      fd = OpenRetry(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
      if (fd >= 0) {
        ::unlink(probe.c_str());
        break;
      }
      if (errno != EEXIST) break;
    }
  }
  if (fd < 0) {
    const int e = errno;
    if (IsRefusal(e)) return false;
    if (IsNotAboutPermission(e)) return true;
    // An I/O error says nothing either way: another folder of settings
    // would look like a program that forgot them.
    throw PlatformError("プログラムのフォルダ " + cp932::FromUtf8Lossy(folder) +
                        " に書き込めるか確かめられません (" +
                        SystemErrorText(posix::WindowsCodeOf(e)) + ")");
  }
  ::close(fd);
  return true;
}

std::string LinkFreeFolder(const std::string& folder,
                           const std::function<bool(const std::string&)>& isOnADrive) {
  char* resolved = ::realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) return folder;
  const std::string real = resolved;
  std::free(resolved);
  return isOnADrive(real) ? real : folder;
}

ProgramFolder LocateProgramFolder(const std::string& exeFolder) {
  // The one place the program reads its environment. A copy next to its
  // executable needs nothing from it; an installed one must find the user's
  // own folder, and the desktop conventions name it by these variables.
  UserFolders user;
  if (const char* value = std::getenv("XDG_DATA_HOME")) user.xdgDataHome = value;
  if (const char* value = std::getenv("HOME"); value != nullptr && IsAbsolute(value))
    user.home = value;
  else
    user.home = HomeFromPasswordFile();
  ProgramFolder program = ChooseProgramFolder(exeFolder, user, CanCreateFilesIn);
  if (program.isUserData) MakeFolders(program.folder);
  return program;
}

}  // namespace platform
