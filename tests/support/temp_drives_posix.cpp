/*
 * Gives each test its own drive letters, backed by folders under a fresh temporary root, and keeps
 * a PosixEnv built from those mappings installed as the default Env. Every change to the drives,
 * the executable path, the clock or the openat2 choice edits the options in State and rebuilds the
 * Env through Install. The destructor takes the Env down before destroying it, then restores write
 * permission throughout the tree and removes it. Free functions write, read and date host files
 * for test setup.
 */
#include "temp_drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include "platform/posix/local_time.h"
#include "platform/posix_env.h"
#include "scoped_env.h"

namespace testing_support {

namespace fs = std::filesystem;

struct TempDrives::State {
  void Install() {
    auto fresh = platform::NewPosixEnv(options);
    // The Env before the drives stays the one to put back at the end.
    installed.reset();
    installed.emplace(fresh.get());
    // The old Env is freed only after the new one is installed, so the default never points at a
    // destroyed Env.
    env = std::move(fresh);
  }

  std::string root;
  platform::PosixEnvOptions options;
  std::unique_ptr<platform::PosixEnv> env;
  std::optional<ScopedEnv> installed;
};

TempDrives::TempDrives() : state_(std::make_unique<State>()) {
  // mkdtemp replaces the six X's in place with a unique name and creates the folder.
  std::string tmpl = (fs::temp_directory_path() / "muravelt-test-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  state_->root = tmpl;
  // Set before Map, whose Install builds the Env from it; c: is the one drive mapped at
  // construction.
  state_->options.exeHostPath = Host('c', "prog/muravelt");
  MakeHostDirs(ExeHostFolder());
  Map('c', platform::DriveKind::Fixed);
}

TempDrives::~TempDrives() {
  // The ScopedEnv goes first, so the earlier default is back before this Env is destroyed.
  state_->installed.reset();
  state_->env.reset();
  std::error_code ec;
  // Read-only files and folders must not keep the tree from going.
  for (auto it = fs::recursive_directory_iterator(state_->root, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Errors go to ec rather than becoming exceptions, and each entry gains owner read, write and
    // search rights so that remove_all can delete it.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(state_->root, ec);
}

std::string TempDrives::Map(char letter, platform::DriveKind kind) {
  std::string folder = Host(letter);
  MakeHostDirs(folder);
  MapTo(letter, folder, kind);
  return folder;
}

void TempDrives::MapTo(char letter, const std::string& hostFolder,
                       platform::DriveKind kind) {
  // Letters are stored in lower case, and a letter mapped again replaces its old entry; the list
  // stays sorted, so mapping 'E' and then 'd' gives d, e.
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  auto& drives = state_->options.drives;
  std::erase_if(drives, [&](const platform::DriveMapping& d) { return d.letter == letter; });
  drives.push_back({letter, kind, hostFolder});
  std::sort(drives.begin(), drives.end(),
            [](const auto& a, const auto& b) { return a.letter < b.letter; });
  state_->Install();
}

std::string TempDrives::Host(char letter, const std::string& relative) const {
  // Host('E', "x/y") gives <root>/e/x/y; nothing is created.
  std::string path = state_->root + "/" +
                     static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (!relative.empty()) path += "/" + relative;
  return path;
}

const std::string& TempDrives::Root() const { return state_->root; }

void TempDrives::SetExeHostPath(const std::string& hostPath) {
  MakeHostDirs(fs::path(hostPath).parent_path().string());
  state_->options.exeHostPath = hostPath;
  state_->Install();
}

void TempDrives::SetClock(const platform::DateTime& now) {
  // The clock gives the same moment at every call.
  state_->options.clock = [now] { return now; };
  state_->Install();
}

platform::Env* TempDrives::env() const { return state_->env.get(); }

platform::PosixEnv* TempDrives::posix_env() const { return state_->env.get(); }

void TempDrives::UseOpenat2(bool use) {
  state_->options.useOpenat2 = use;
  state_->Install();
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  MakeHostDirs(fs::path(path).parent_path().string());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void MakeHostDirs(const std::string& path) { fs::create_directories(path); }

void SetHostMTime(const std::string& path, const platform::DateTime& local,
                  std::int64_t nanoseconds) {
  const std::optional<time_t> stamp = platform::posix::TimeOfLocal(local);
  timespec times[2];
  // UTIME_OMIT leaves the access time as it is; a date with no local time stamp throws before
  // utimensat runs.
  times[0].tv_nsec = UTIME_OMIT;
  times[0].tv_sec = 0;
  times[1].tv_sec = stamp.value_or(-1);
  times[1].tv_nsec = static_cast<long>(nanoseconds);
  if (!stamp || utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
    throw std::runtime_error("cannot set time of " + path);
}

}  // namespace testing_support
