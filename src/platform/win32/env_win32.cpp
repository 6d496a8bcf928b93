// The Win32 Env: each call forwards to the file of its job.
#include "platform/env_default.h"
#include "platform/errors.h"
#include "platform/win32/drives.h"
#include "platform/win32/files.h"
#include "platform/win32/last_error.h"
#include "platform/win32/listing.h"
#include "platform/win32/wide_names.h"
#include "platform/win32/win32_env.h"

// After env.h: windows.h renames DeleteFile, and Env's member keeps its name.
#include <windows.h>
#undef DeleteFile

namespace platform {

namespace {

// Grows the buffer by doubling until the length returned is below its size, since a full buffer
// means the name was cut. A 300-character path: 260 comes back, the buffer becomes 520, 300 comes
// back and the buffer is cut to 300. A failed call gives an empty string.
std::string ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::string();
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  // Only a path that starts like "C:\" is accepted; a module run from a share ("\\server\...") has
  // no drive letter, and a PlatformError naming the path is thrown instead.
  if (path.size() < 3 || path[1] != L':' || path[2] != L'\\')
    throw PlatformError("実行ファイル " + win32::WidePathToCp932(path) + " を収めるドライブがありません");
  return win32::WidePathToCp932(path);
}

// Every drive and file call forwards unchanged to the win32 functions, which also set the error
// LastError reports; only Beep, Now, ExePath and LastError are answered here.
class Win32Env final : public Env {
 public:
  explicit Win32Env(Win32EnvOptions options) : options_(std::move(options)) {}

  std::vector<DriveInfo> Drives() override { return win32::ListDrives(); }
  DriveKind KindOfDrive(char letter) override { return win32::DriveKindOf(letter); }
  bool GetDiskSpace(char letter, DiskSpace* space) override {
    return win32::QueryDiskSpace(letter, space);
  }
  bool FlushDrive(char letter) override { return win32::FlushVolume(letter); }
  std::unique_ptr<DriveLock> LockDrive(char letter) override { return win32::LockDrive(letter); }

  std::int32_t FileOpen(const std::string& path, Access access, Share share) override {
    return win32::FileOpen(path, access, share);
  }
  std::int32_t FileCreate(const std::string& path, Share share) override {
    return win32::FileCreate(path, share);
  }
  std::int32_t FileOpenOrCreate(const std::string& path, Share share) override {
    return win32::FileOpenOrCreate(path, share);
  }
  std::int32_t FileRead(std::int32_t handle, void* buffer, std::int32_t count) override {
    return win32::FileRead(handle, buffer, count);
  }
  std::int32_t FileWrite(std::int32_t handle, const void* buffer, std::int32_t count) override {
    return win32::FileWrite(handle, buffer, count);
  }
  std::int64_t FileSeek(std::int64_t offset, std::int32_t handle, SeekOrigin origin) override {
    return win32::FileSeek(offset, handle, origin);
  }
  bool FileTruncate(std::int32_t handle) override { return win32::FileTruncate(handle); }
  bool FileSetDate(std::int32_t handle, DosDateTime time) override {
    return win32::FileSetDate(handle, time);
  }
  bool FileSetExactDate(std::int32_t handle, DosDateTime time, std::int64_t modified) override {
    return win32::FileSetExactDate(handle, time, modified);
  }
  bool FileFlush(std::int32_t handle) override { return win32::FileFlush(handle); }
  bool FileClose(std::int32_t handle) override { return win32::FileClose(handle); }
  bool FileGetInfo(std::int32_t handle, DosDateTime* time, std::int64_t* size,
                   std::int32_t* attr) override {
    return win32::FileGetInfo(handle, time, size, attr);
  }
  bool FileGetStamp(std::int32_t handle, FileStamp* stamp) override {
    return win32::FileGetStamp(handle, stamp);
  }
  bool FileLimitAccess(std::int32_t out, std::int32_t in) override {
    return win32::FileLimitAccess(out, in);
  }

  bool FileExists(const std::string& path) override { return win32::FileExists(path); }
  bool DirectoryExists(const std::string& path) override {
    return win32::DirectoryExists(path);
  }
  bool CreateDir(const std::string& path) override { return win32::CreateDir(path); }
  // The Env member keeps its name because of the #undef above; the work is done by RemoveFile.
  bool DeleteFile(const std::string& path) override { return win32::RemoveFile(path); }
  bool FileReplace(const std::string& from, const std::string& to) override {
    return win32::FileReplace(from, to);
  }
  bool FolderIdentity(const std::string& path, FolderId* id) override {
    return win32::FolderIdentity(path, id);
  }
  std::int32_t FileGetAttr(const std::string& path) override {
    return win32::FileGetAttr(path);
  }
  bool FileSetAttr(const std::string& path, std::int32_t attr) override {
    return win32::FileSetAttr(path, attr);
  }
  // The listing comes whole from FindEntries; mask is passed on as given.
  std::unique_ptr<Listing> FindFirst(const std::string& pattern, std::int32_t mask) override {
    return win32::FindEntries(pattern, mask);
  }

  void Beep() override { MessageBeep(MB_OK); }

  // A clock in the options replaces the system's, which lets a caller fix the time; otherwise
  // local time is taken to the second, its milliseconds dropped.
  DateTime Now() override {
    if (options_.clock) return options_.clock();
    SYSTEMTIME t;
    GetLocalTime(&t);
    return DateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
  }

  // A non-empty exePath option is returned as given; otherwise the module's own path is read on
  // each call, which can throw for a path without a drive.
  std::string ExePath() override {
    return options_.exePath.empty() ? ModulePath() : options_.exePath;
  }

  int LastError() override { return win32::LastErrorCode(); }

 private:
  Win32EnvOptions options_;
};

// Created at most once by Default() and never deleted, so the pointer stays valid until the
// process ends.
Env* systemEnv = nullptr;

}  // namespace

// The caller owns the returned Env; it is independent of the one Default() hands out.
std::unique_ptr<Env> NewWin32Env(Win32EnvOptions options) {
  return std::make_unique<Win32Env>(std::move(options));
}

// A defaultEnv already set elsewhere is returned as it is; only when none is set does it fall back
// to the process's one system Env, creating it on first need.
Env* Env::Default() {
  if (internal::defaultEnv == nullptr) {
    if (systemEnv == nullptr) systemEnv = NewWin32Env({}).release();
    internal::defaultEnv = systemEnv;
  }
  return internal::defaultEnv;
}

}  // namespace platform
