// The Linux Env: each call resolves its drive path and hands the host path
// to the part that does the job.
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "platform/cp932.h"
#include "platform/env_default.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "platform/posix/case_names.h"
#include "platform/posix/copy_data.h"
#include "platform/posix/dos_attributes.h"
#include "platform/posix/drive_calls.h"
#include "platform/posix/drive_paths.h"
#include "platform/posix/error_state.h"
#include "platform/posix/file_calls.h"
#include "platform/posix/listing.h"
#include "platform/posix/local_time.h"
#include "platform/posix/name_calls.h"
#include "platform/posix/posix_env.h"
#include "platform/posix/program_folder.h"
#include "platform/posix/write_paths.h"

namespace platform {

namespace {

using posix::HostPath;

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
      : drives_(std::move(options.drives)),
        exeHostPath_(std::move(options.exeHostPath)),
        clock_(std::move(options.clock)),
        writePaths_(options.useOpenat2) {}

  // --- drives
  std::vector<DriveInfo> Drives() override { return drives_.Drives(); }

  DriveKind KindOfDrive(char letter) override {
    const DriveMapping* d = drives_.DriveOf(letter);
    return d ? d->kind : DriveKind::Unknown;
  }

  bool GetDiskSpace(char letter, DiskSpace* space) override {
    const DriveMapping* d = drives_.DriveOf(letter);
    struct statvfs vfs;
    if (d == nullptr || ::statvfs(d->hostFolder.c_str(), &vfs) != 0) {
      errors_.Set(kErrNotReady);
      return false;
    }
    if (space) *space = DiskSpaceOf(vfs);
    return true;
  }

  bool FlushDrive(char letter) override {
    const DriveMapping* d = drives_.DriveOf(letter);
    if (d == nullptr) {
      errors_.Set(kErrNotReady);
      return false;
    }
    return posix::FlushDriveFolder(*d, errors_);
  }

  std::unique_ptr<DriveLock> LockDrive(char letter) override {
    const DriveMapping* d = drives_.DriveOf(letter);
    if (d == nullptr) {
      errors_.Set(kErrNotReady);
      return nullptr;
    }
    return posix::LockDriveFolder(*d, errors_);
  }

  // --- files
  std::int32_t FileOpen(const std::string& path, Access access, Share share) override {
    return OnFound(path, -1, [&](const HostPath& h) {
      return posix::OpenHostFile(h, access, share, writePaths_, errors_);
    });
  }
  std::int32_t FileCreate(const std::string& path, Share /*share*/) override {
    return OnFitted(path, -1, [&](const HostPath& h) {
      const std::int32_t handle = posix::CreateHostFile(h, writePaths_, errors_);
      if (handle >= 0) caseNames_.Added(h, false);
      return handle;
    });
  }
  std::int32_t FileOpenOrCreate(const std::string& path, Share /*share*/) override {
    return OnFitted(path, -1, [&](const HostPath& h) {
      bool created = false;
      const std::int32_t handle = posix::OpenOrCreateHostFile(h, writePaths_, &created, errors_);
      if (created) caseNames_.Added(h, false);
      return handle;
    });
  }
  std::int32_t FileRead(std::int32_t handle, void* buffer, std::int32_t count) override {
    return posix::ReadHandle(handle, buffer, count, errors_);
  }
  std::int32_t FileWrite(std::int32_t handle, const void* buffer, std::int32_t count) override {
    return posix::WriteHandle(handle, buffer, count, errors_);
  }
  std::int64_t FileSeek(std::int64_t offset, std::int32_t handle, SeekOrigin origin) override {
    return posix::SeekHandle(offset, handle, origin, errors_);
  }
  bool FileTruncate(std::int32_t handle) override { return posix::TruncateHandle(handle, errors_); }
  bool FileSetDate(std::int32_t handle, DosDateTime time) override {
    return posix::SetHandleDate(handle, time, errors_);
  }
  bool FileFlush(std::int32_t handle) override { return posix::FlushHandle(handle, errors_); }
  bool FileClose(std::int32_t handle) override { return posix::CloseHandle(handle, errors_); }
  bool FileGetInfo(std::int32_t handle, DosDateTime* time, std::int64_t* size,
                   std::int32_t* attr) override {
    return posix::HandleInfo(handle, time, size, attr, dosFlags_, errors_);
  }
  bool FileGetStamp(std::int32_t handle, FileStamp* stamp) override {
    return posix::HandleStamp(handle, stamp, errors_);
  }
  bool FileLimitAccess(std::int32_t out, std::int32_t in) override {
    return posix::LimitHandleAccess(out, in, errors_);
  }
  std::int64_t FileCopyData(std::int32_t in, std::int32_t out, std::int64_t count) override {
    return posix::CopyHandleData(in, out, count);
  }

  // --- names
  bool FileExists(const std::string& path) override {
    return OnFound(path, false,
                   [&](const HostPath& h) { return posix::HostFileExists(h, errors_); });
  }
  bool DirectoryExists(const std::string& path) override {
    return OnFound(path, false,
                   [&](const HostPath& h) { return posix::HostDirectoryExists(h, errors_); });
  }
  bool CreateDir(const std::string& path) override {
    return OnFitted(path, false, [&](const HostPath& h) {
      const bool made = posix::CreateHostDir(h, writePaths_, errors_);
      caseNames_.Settled(h);
      if (!made) return false;
      caseNames_.Added(h, true);
      return true;
    });
  }
  bool DeleteFile(const std::string& path) override {
    return OnFound(path, false, [&](const HostPath& h) {
      if (!posix::DeleteHostFile(h, writePaths_, errors_)) return false;
      caseNames_.Removed(h);
      return true;
    });
  }
  bool FileReplace(const std::string& from, const std::string& to) override {
    return OnFound(from, false, [&](const HostPath& f) {
      return OnFitted(to, false, [&](const HostPath& t) {
        const bool replaced = posix::ReplaceHostFile(f, t, writePaths_, errors_);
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
                   [&](const HostPath& h) { return posix::HostFolderIdentity(h, id, errors_); });
  }
  std::int32_t FileGetAttr(const std::string& path) override {
    return OnFound(path, -1, [&](const HostPath& h) {
      return posix::HostFileAttr(h, dosFlags_, errors_);
    });
  }
  bool FileSetAttr(const std::string& path, std::int32_t attr) override {
    return OnFound(path, false, [&](const HostPath& h) {
      return posix::SetHostFileAttr(h, attr, dosFlags_, writePaths_, errors_);
    });
  }
  std::unique_ptr<Listing> FindFirst(const std::string& pattern, std::int32_t mask) override {
    return posix::FindEntries(drives_, caseNames_, pattern, mask, dosFlags_, errors_);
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
    std::optional<std::string> drivePath = drives_.ToDrivePath(host);
    if (!drivePath) {
      throw PlatformError("プログラムのフォルダ " + cp932::FromUtf8Lossy(posix::HostParentOf(host)) +
                          " を収めるドライブがないか、その名前を CP932 で表せません"
                          " (drives.conf を確かめてください)");
    }
    return *drivePath;
  }

  int LastError() override { return errors_.Get(); }

  // --- PosixEnv
  std::optional<std::string> ToHostPath(const std::string& path) override {
    return OnHost(path, std::optional<std::string>(),
                  [](const HostPath& h) { return std::optional<std::string>(h.host); });
  }

  std::optional<std::string> ToDrivePath(const std::string& hostPath) override {
    return drives_.ToDrivePath(hostPath);
  }

 private:
  // call's result on the host form of path; failure, with the error set,
  // when it has none.
  template <typename Result, typename Call>
  Result OnHost(const std::string& path, Result failure, Call call) {
    HostPath host;
    int error = 0;
    if (drives_.Resolve(path, &host, &error)) return call(host);
    errors_.Set(error);
    return failure;
  }

  // As OnHost, with a path that names nothing tried again under the name
  // that differs from it only in case (see case_names.h).
  template <typename Result, typename Call>
  Result OnFound(const std::string& path, Result failure, Call call) {
    return OnHost(path, failure, [&](const HostPath& h) {
      Result r = call(h);
      if (r != failure || !errors_.Missing()) return r;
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

  posix::DriveTable drives_;
  std::string exeHostPath_;
  std::function<DateTime()> clock_;
  posix::ErrorState errors_;
  posix::DosFlags dosFlags_;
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
  options.drives = LoadDriveTable(program.driveTables);
  const posix::DriveTable drives(options.drives);
  const std::string folder = LinkFreeFolder(program.folder, [&](const std::string& real) {
    return drives.ToDrivePath(real).has_value();
  });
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
