// The Linux Env: each call resolves its drive path and hands the host path
// to the part that does the job.
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>

#include "platform/cp932.h"
#include "platform/env_default.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "platform/posix/case_names.h"
#include "platform/posix/copy_data.h"
#include "platform/posix/detected_drives.h"
#include "platform/posix/drive_calls.h"
#include "platform/posix/drive_paths.h"
#include "platform/posix/error_state.h"
#include "platform/posix/file_calls.h"
#include "platform/posix/handle_table.h"
#include "platform/posix/listing.h"
#include "platform/posix/local_time.h"
#include "platform/posix/media.h"
#include "platform/posix/medium_names.h"
#include "platform/posix/mount_table.h"
#include "platform/posix/name_calls.h"
#include "platform/posix/posix_env.h"
#include "platform/posix/program_folder.h"
#include "platform/posix/write_paths.h"

namespace platform {

namespace {

using posix::HostPath;

// The calling thread's OnHost calls under way.
thread_local int resolving = 0;

posix::ErrorState& Errors() { return posix::ThreadErrors(); }

std::string ReadLinkSelfExe() {
  char buf[PATH_MAX + 1];
  ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return std::string();
  return std::string(buf, static_cast<std::size_t>(n));
}

// Sectors and clusters from a file system's fragment size.
DiskSpace DiskSpaceOf(const struct statvfs& vfs) {
  std::uint64_t frsize = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  DiskSpace s;
  if (frsize >= 512 && frsize % 512 == 0) {
    s.bytesPerSector = 512;
    s.sectorsPerCluster = static_cast<std::uint32_t>(frsize / 512);
  } else {
    s.bytesPerSector = static_cast<std::uint32_t>(frsize);
    s.sectorsPerCluster = 1;
  }
  s.freeClusters = vfs.f_bavail;
  s.totalClusters = vfs.f_blocks;
  return s;
}

class PosixEnvImpl final : public PosixEnv {
 public:
  explicit PosixEnvImpl(PosixEnvOptions options)
      : drives_(std::make_shared<const posix::DriveTable>(std::move(options.drives))),
        exeHostPath_(std::move(options.exeHostPath)),
        clock_(std::move(options.clock)),
        mounts_(std::move(options.mountTable)),
        media_(options.fatCalls),
        writePaths_(options.useOpenat2) {
    if (options.letterFile) {
      detected_.emplace(std::move(*options.letterFile), posix::SystemVolumeProbes());
      LookAtMounts(true);
    }
  }

  // --- drives
  std::vector<DriveInfo> Drives() override {
    LookAtMounts(true);
    return Table()->Drives();
  }

  DriveKind KindOfDrive(char letter) override {
    LookAtMounts(true);
    const DriveMapping* d = Table()->DriveOf(letter);
    return d ? d->kind : DriveKind::Unknown;
  }

  bool GetDiskSpace(char letter, DiskSpace* space) override {
    // The gauge asks after every entry of a run.
    LookAtMounts(false);
    const auto table = Table();
    const DriveMapping* d = table->DriveOf(letter);
    struct statvfs vfs;
    if (d == nullptr || ::statvfs(d->hostFolder.c_str(), &vfs) != 0) {
      Errors().Set(kErrNotReady);
      return false;
    }
    if (space) *space = DiskSpaceOf(vfs);
    return true;
  }

  DriveKeeps WhatDriveKeeps(char letter) override {
    LookAtMounts(true);
    const auto table = Table();
    const DriveMapping* d = table->DriveOf(letter);
    struct stat st;
    if (d == nullptr || ::stat(d->hostFolder.c_str(), &st) != 0) return DriveKeeps{0, false};
    return media_.Keeps(st, d->hostFolder.c_str());
  }

  bool FlushDrive(char letter) override {
    const auto table = Table();
    const DriveMapping* d = table->DriveOf(letter);
    if (d == nullptr) {
      Errors().Set(kErrNotReady);
      return false;
    }
    return posix::FlushDriveFolder(*d, Errors());
  }

  std::unique_ptr<DriveLock> LockDrive(char letter) override {
    const auto table = Table();
    const DriveMapping* d = table->DriveOf(letter);
    if (d == nullptr) {
      Errors().Set(kErrNotReady);
      return nullptr;
    }
    return posix::LockDriveFolder(*d, Errors());
  }

  // --- files
  std::int32_t FileOpen(const std::string& path, Access access, Share share) override {
    return OnFound(path, -1, [&](const HostPath& h) {
      const std::int32_t handle = posix::OpenHostFile(h, access, share, writePaths_, Errors());
      if (handle > 0 && access == Access::ReadWrite) TagHandle(handle, h);
      return handle;
    });
  }
  std::int32_t FileCreate(const std::string& path, Share /*share*/) override {
    return OnFitted(path, -1, [&](const HostPath& h) {
      posix::CaseNames::Changing changing(caseNames_, h);
      const std::int32_t handle = posix::CreateHostFile(h, writePaths_, media_, Errors());
      if (handle >= 0) {
        caseNames_.Added(h, false);
        TagHandle(handle, h);
      }
      return handle;
    });
  }
  std::int32_t FileOpenOrCreate(const std::string& path, Share /*share*/) override {
    return OnFitted(path, -1, [&](const HostPath& h) {
      posix::CaseNames::Changing changing(caseNames_, h);
      bool created = false;
      const std::int32_t handle = posix::OpenOrCreateHostFile(h, writePaths_, &created, Errors());
      if (created) caseNames_.Added(h, false);
      return handle;
    });
  }
  std::int32_t FileRead(std::int32_t handle, void* buffer, std::int32_t count) override {
    return posix::ReadHandle(handle, buffer, count, Errors());
  }
  std::int32_t FileWrite(std::int32_t handle, const void* buffer, std::int32_t count) override {
    return posix::WriteHandle(handle, buffer, count, Errors());
  }
  std::int64_t FileSeek(std::int64_t offset, std::int32_t handle, SeekOrigin origin) override {
    return posix::SeekHandle(offset, handle, origin, Errors());
  }
  bool FileTruncate(std::int32_t handle) override { return posix::TruncateHandle(handle, Errors()); }
  bool FileSetDate(std::int32_t handle, DosDateTime time) override {
    if (TagOf(handle) == kPlainTimes) return posix::SetHandleDate(handle, time, Errors());
    int error = 0;
    if (!posix::IsOurHandle(handle)) error = kErrInvalidHandle;
    else if (media_.SetTime(handle, time, &error)) return true;
    Errors().Set(error);
    return false;
  }
  bool FileSetExactDate(std::int32_t handle, DosDateTime time, std::int64_t modified) override {
    if (TagOf(handle) == kPlainTimes)
      return posix::SetHandleExactDate(handle, time, modified, Errors());
    int error = 0;
    if (!posix::IsOurHandle(handle)) error = kErrInvalidHandle;
    else if (media_.SetTime(handle, time, &error, &modified)) return true;
    Errors().Set(error);
    return false;
  }
  bool FileClose(std::int32_t handle) override {
    // Its tag goes with the handle.
    return posix::CloseHandle(handle, Errors());
  }
  bool FileFlush(std::int32_t handle) override { return posix::FlushHandle(handle, Errors()); }
  bool FileGetInfo(std::int32_t handle, DosDateTime* time, std::int64_t* size,
                   std::int32_t* attr) override {
    return posix::HandleInfo(handle, time, size, attr, media_, Errors());
  }
  bool FileGetStamp(std::int32_t handle, FileStamp* stamp) override {
    return posix::HandleStamp(handle, stamp, Errors());
  }
  bool FileLimitAccess(std::int32_t out, std::int32_t in) override {
    return posix::LimitHandleAccess(out, in, Errors());
  }
  std::int64_t FileCopyData(std::int32_t in, std::int32_t out, std::int64_t count) override {
    return posix::CopyHandleData(in, out, count);
  }

  // --- lock files
  std::int32_t HoldLockFile(const std::string& path) override {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::int32_t handle = FileCreate(path, Share::Exclusive);
      if (handle < 0) return -1;
      // Locked after its holder let it go and deleted it: a file no other
      // copy will look at, so no lock.
      if (HeldAt(handle, path)) return handle;
      FileClose(handle);
    }
    Errors().Set(kErrSharingViolation);
    return -1;
  }
  bool ReleaseLockFile(std::int32_t handle, const std::string& path) override {
    // Deleted while still held: a copy that opened it meanwhile and holds
    // it next finds it gone (HoldLockFile) and makes it anew.
    if (HeldAt(handle, path)) DeleteFile(path);
    return FileClose(handle);
  }

  // --- names
  bool FileExists(const std::string& path) override {
    return OnFound(path, false,
                   [&](const HostPath& h) { return posix::HostFileExists(h, Errors()); });
  }
  bool DirectoryExists(const std::string& path) override {
    return OnFound(path, false,
                   [&](const HostPath& h) { return posix::HostDirectoryExists(h, Errors()); });
  }
  bool CreateDir(const std::string& path) override {
    return OnFitted(path, false, [&](const HostPath& h) {
      posix::CaseNames::Changing changing(caseNames_, h);
      const bool made = posix::CreateHostDir(h, writePaths_, Errors());
      caseNames_.Settled(h);
      if (!made) return false;
      caseNames_.Added(h, true);
      return true;
    });
  }
  bool DeleteFile(const std::string& path) override {
    return OnFound(path, false, [&](const HostPath& h) {
      posix::CaseNames::Changing changing(caseNames_, h);
      if (!posix::DeleteHostFile(h, writePaths_, Errors())) return false;
      caseNames_.Removed(h);
      return true;
    });
  }
  bool FileReplace(const std::string& from, const std::string& to) override {
    return OnFound(from, false, [&](const HostPath& f) {
      return OnFitted(to, false, [&](const HostPath& t) {
        posix::CaseNames::Changing changingFrom(caseNames_, f);
        posix::CaseNames::Changing changingTo(caseNames_, t);
        const bool replaced = posix::ReplaceHostFile(f, t, writePaths_, Errors());
        caseNames_.Settled(t);
        if (!replaced) return false;
        caseNames_.Removed(f);
        caseNames_.Added(t, false);
        return true;
      });
    });
  }
  bool FolderIdentity(const std::string& path, FolderId* id) override {
    return OnFound(path, false,
                   [&](const HostPath& h) { return posix::HostFolderIdentity(h, id, media_, Errors()); });
  }
  std::int32_t FileGetAttr(const std::string& path) override {
    return OnFound(path, -1, [&](const HostPath& h) {
      return posix::HostFileAttr(h, media_, Errors());
    });
  }
  bool FileSetAttr(const std::string& path, std::int32_t attr) override {
    return OnFound(path, false, [&](const HostPath& h) {
      return posix::SetHostFileAttr(h, attr, media_, writePaths_, Errors());
    });
  }
  std::unique_ptr<Listing> FindFirst(const std::string& pattern, std::int32_t mask) override {
    LookAtMounts(false);
    return posix::FindEntries(*Table(), caseNames_, pattern, mask, media_, Errors());
  }

  // --- the rest
  void Beep() override {
    if (::isatty(STDERR_FILENO)) {
      ssize_t r = ::write(STDERR_FILENO, "\a", 1);
      (void)r;
    }
  }

  DateTime Now() override {
    if (clock_) return clock_();
    return posix::LocalDateTimeOf(::time(nullptr)).value_or(DosMin());
  }

  std::string ExePath() override {
    std::string host = exeHostPath_.empty() ? ReadLinkSelfExe() : exeHostPath_;
    std::optional<std::string> drivePath = Table()->ToDrivePath(host);
    if (!drivePath) {
      throw PlatformError("プログラムのフォルダ " + cp932::FromUtf8Lossy(posix::HostParentOf(host)) +
                          " を収めるドライブがありません (drives.conf を確かめてください)");
    }
    return *drivePath;
  }

  int LastError() override { return Errors().Get(); }

  // --- PosixEnv
  std::optional<std::string> ToHostPath(const std::string& path) override {
    return OnHost(path, std::optional<std::string>(),
                  [](const HostPath& h) { return std::optional<std::string>(h.host); });
  }

  std::optional<std::string> ToDrivePath(const std::string& hostPath) override {
    return Table()->ToDrivePath(hostPath);
  }

 private:
  // call's result on the host form of path; failure, with the error set,
  // when it has none.
  template <typename Result, typename Call>
  Result OnHost(const std::string& path, Result failure, Call call) {
    // Not within a call on another path (FileReplace): one look a call.
    if (resolving == 0) LookAtMounts(false);
    // host.drive points into it: held for the call.
    const auto table = Table();
    HostPath host;
    int error = 0;
    if (!table->Resolve(path, &host, &error)) {
      Errors().Set(error);
      return failure;
    }
    if (!posix::MediumHoldsNames(host, media_)) {
      Errors().Set(kErrInvalidName);
      return failure;
    }
    struct Resolving {
      int& depth;
      explicit Resolving(int& d) : depth(++d) {}
      ~Resolving() { --depth; }
    } depth(resolving);
    return call(host);
  }

  // As OnHost, with a path that names nothing tried again under the name
  // that differs from it only in case (see case_names.h).
  template <typename Result, typename Call>
  Result OnFound(const std::string& path, Result failure, Call call) {
    return OnHost(path, failure, [&](const HostPath& h) {
      Result r = call(h);
      if (r != failure || !Errors().Missing()) return r;
      HostPath fitted = h;
      return caseNames_.Fit(&fitted) ? call(fitted) : r;
    });
  }

  // As OnHost, for a call that makes its path: an entry that differs from
  // it only in case is taken in its place, as Windows takes it.
  template <typename Result, typename Call>
  Result OnFitted(const std::string& path, Result failure, Call call) {
    return OnHost(path, failure, [&](const HostPath& h) {
      HostPath fitted = h;
      caseNames_.FitToMake(&fitted);
      return call(fitted);
    });
  }

  // Takes in a change of the mounts, the detected drives with it: at once
  // for the calls that list or tell drives, at most every tenth of a second
  // for the others, whose pace a look at every call would slow.
  //
  // One thread looks at a time; the others' calls go on with the table
  // they took (Table), which stays whole while they hold it.
  void LookAtMounts(bool now) {
    if (!now) {
      struct timespec t;
      ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
      const std::int64_t ms = std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
      const std::int64_t last = lastLook_.load(std::memory_order_relaxed);
      if (ms - last < 100 && last != 0) return;
      // Another thread's look in hand serves this call too.
      std::unique_lock<std::mutex> looking(lookMutex_, std::try_to_lock);
      if (!looking.owns_lock()) return;
      lastLook_.store(ms, std::memory_order_relaxed);
      Look();
      return;
    }
    std::lock_guard<std::mutex> looking(lookMutex_);
    Look();
  }
  void Look() {
    if (!mounts_.Look()) return;
    media_.Forget(mounts_.Entries());
    if (!detected_) return;
    auto table = std::make_shared<const posix::DriveTable>(detected_->Update(mounts_.Entries()));
    std::lock_guard<std::mutex> lock(tableMutex_);
    drives_ = std::move(table);
  }

  bool HeldAt(std::int32_t handle, const std::string& path) {
    // The name FileCreate made.
    return OnFitted(path, false, [&](const HostPath& h) { return posix::HandleIsAt(handle, h); });
  }

  std::shared_ptr<const posix::DriveTable> Table() {
    std::lock_guard<std::mutex> lock(tableMutex_);
    return drives_;
  }

  // How FileSetDate stamps a handle: directly where its drive holds no
  // medium that needs care (media.h), else through the medium's rules.
  // Kept in the handle table, so that it goes with the handle.
  enum TimeTag : unsigned char { kUntagged, kPlainTimes, kMediumTimes };
  void TagHandle(std::int32_t handle, const HostPath& path) {
    posix::SetHandleTag(handle, media_.TimesNeedCare(path.drive->hostFolder) ? kMediumTimes
                                                                             : kPlainTimes);
  }
  static TimeTag TagOf(std::int32_t handle) {
    return static_cast<TimeTag>(posix::HandleTag(handle));
  }

  std::mutex tableMutex_;  // guards drives_, not what it points to
  std::shared_ptr<const posix::DriveTable> drives_;
  std::string exeHostPath_;
  std::function<DateTime()> clock_;
  std::mutex lookMutex_;  // guards mounts_ and detected_
  posix::MountWatch mounts_;
  posix::Media media_;
  std::optional<posix::DetectedDrives> detected_;  // without a fixed table
  std::atomic<std::int64_t> lastLook_{0};
  posix::WritePaths writePaths_;
  posix::CaseNames caseNames_{writePaths_};
};

Env* systemEnv = nullptr;

}  // namespace

std::unique_ptr<PosixEnv> NewPosixEnv(PosixEnvOptions options) {
  return std::make_unique<PosixEnvImpl>(std::move(options));
}

PosixEnvOptions DefaultPosixEnvOptions() {
  // Without TZ, glibc checks /etc/localtime again at every local-time
  // conversion, and a run makes one for every file it lists or stamps.
  setenv("TZ", ":/etc/localtime", 0);
  PosixEnvOptions options;
  const std::string exe = ReadLinkSelfExe();
  const ProgramFolder program =
      LocateProgramFolder(exe.empty() ? std::string("/") : posix::HostParentOf(exe));
  std::optional<std::vector<DriveMapping>> table = LoadDriveTable(program.driveTables);
  // A detected table's c: is "/", which holds every folder.
  const std::optional<posix::DriveTable> drives =
      table ? std::optional<posix::DriveTable>(*table) : std::nullopt;
  const std::string folder = LinkFreeFolder(program.folder, [&](const std::string& real) {
    return !drives || drives->ToDrivePath(real).has_value();
  });
  if (table) options.drives = std::move(*table);
  else options.letterFile = folder + (folder == "/" ? "" : "/") + "drives.seen";
  // ExePath() gives the executable's name in the folder of its files.
  options.exeHostPath = folder + (folder == "/" ? "" : "/") + exe.substr(exe.rfind('/') + 1);
  return options;
}

Env* Env::Default() {
  if (internal::defaultEnv == nullptr) {
    if (systemEnv == nullptr) systemEnv = NewPosixEnv(DefaultPosixEnvOptions()).release();
    internal::defaultEnv = systemEnv;
  }
  return internal::defaultEnv;
}

}  // namespace platform
