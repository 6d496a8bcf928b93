#include "platform/win32/drives.h"

#include <windows.h>
#include <winnetwk.h>

#include "platform/error_codes.h"
#include "platform/win32/last_error.h"
#include "platform/win32/paths.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

struct Root {
  wchar_t path[4];
  explicit Root(char letter) : path{static_cast<wchar_t>(letter), L':', L'\\', 0} {}
};

std::string VolumeLabel(char letter) {
  // A drive without its medium fails at once, asking for none.
  DWORD mode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS, &mode);
  wchar_t label[MAX_PATH + 1] = {};
  const BOOL read = GetVolumeInformationW(Root(letter).path, label, MAX_PATH + 1, nullptr,
                                          nullptr, nullptr, nullptr, 0);
  SetThreadErrorMode(mode, nullptr);
  return read ? WideToCp932Lossy(label) : std::string();
}

std::string NetworkName(char letter) {
  const wchar_t local[] = {static_cast<wchar_t>(letter), L':', 0};
  wchar_t remote[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH + 1;
  if (WNetGetConnectionW(local, remote, &size) != NO_ERROR) return std::string();
  return WideToCp932Lossy(remote);
}

// After a failed open or flush of a volume: what says the volume cannot be
// flushed by this process is told as such, the rest as it came.
void SetVolumeFlushError() {
  const DWORD code = GetLastError();
  if (code == ERROR_ACCESS_DENIED || code == ERROR_INVALID_FUNCTION) SetError(kErrNotSupported);
  else SetErrorFromLastCall();
}

class LockFile final : public DriveLock {
 public:
  explicit LockFile(HANDLE h) : handle_(h) {}
  ~LockFile() override { CloseHandle(handle_); }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

 private:
  HANDLE handle_;
};

}  // namespace

DriveKind DriveKindOf(char letter) {
  const char l = static_cast<char>(letter | 0x20);
  if (!DriveExists(l)) return DriveKind::Unknown;
  switch (GetDriveTypeW(Root(l).path)) {
    case DRIVE_REMOVABLE: return DriveKind::Removable;
    case DRIVE_FIXED: return DriveKind::Fixed;
    case DRIVE_REMOTE: return DriveKind::Network;
    case DRIVE_CDROM: return DriveKind::CdRom;
    case DRIVE_RAMDISK: return DriveKind::Ram;
    default: return DriveKind::Unknown;
  }
}

std::vector<DriveInfo> ListDrives() {
  std::vector<DriveInfo> out;
  for (char l = 'a'; l <= 'z'; ++l) {
    DriveInfo info;
    info.letter = l;
    info.kind = DriveKindOf(l);
    if (info.kind == DriveKind::Unknown) continue;
    // A removable drive's entry shows no label, its tip does: the label
    // tells the user's media apart.
    info.label = VolumeLabel(l);
    if (info.kind == DriveKind::Network) info.networkName = NetworkName(l);
    info.mountPoint = {static_cast<char>(l & ~0x20), ':', '\\'};
    out.push_back(std::move(info));
  }
  return out;
}

bool QueryDiskSpace(char letter, DiskSpace* space) {
  const char l = static_cast<char>(letter | 0x20);
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters32 = 0, total32 = 0;
  ULARGE_INTEGER freeToCaller, totalBytes;
  if (!DriveExists(l) ||
      !GetDiskFreeSpaceW(Root(l).path, &sectorsPerCluster, &bytesPerSector, &freeClusters32,
                         &total32) ||
      !GetDiskFreeSpaceExW(Root(l).path, &freeToCaller, &totalBytes, nullptr)) {
    SetError(kErrNotReady);
    return false;
  }
  // The cluster counts of the first call stop at 32 bits; the byte counts
  // of the second do not.
  const std::uint64_t cluster = std::uint64_t{sectorsPerCluster} * bytesPerSector;
  DiskSpace s;
  s.sectorsPerCluster = sectorsPerCluster;
  s.bytesPerSector = bytesPerSector;
  s.freeClusters = cluster ? freeToCaller.QuadPart / cluster : 0;
  s.totalClusters = cluster ? totalBytes.QuadPart / cluster : 0;
  if (space) *space = s;
  return true;
}

bool FlushVolume(char letter) {
  const char l = static_cast<char>(letter | 0x20);
  if (!DriveExists(l)) {
    SetError(kErrNotReady);
    return false;
  }
  const wchar_t volume[] = {L'\\', L'\\', L'.', L'\\', static_cast<wchar_t>(l), L':', 0};
  HANDLE h = CreateFileW(volume, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // A letter with no volume device of its own (a folder given a letter,
    // as Wine's drive links are) has nothing this process can flush; a
    // letter whose medium went meanwhile is not ready.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
      SetError(DriveExists(l) ? kErrNotSupported : kErrNotReady);
      return false;
    }
    SetVolumeFlushError();
    return false;
  }
  const bool flushed = FlushFileBuffers(h) != 0;
  if (!flushed) SetVolumeFlushError();
  CloseHandle(h);
  return flushed;
}

std::unique_ptr<DriveLock> LockDrive(char letter) {
  const char l = static_cast<char>(letter | 0x20);
  if (!DriveExists(l)) {
    SetError(kErrNotReady);
    return nullptr;
  }
  const std::wstring name = static_cast<wchar_t>(l) + std::wstring(L":\\~mvlock.tmp");
  // Closed by the system when the process ends however it ends, and then
  // deleted: no lock outlives its run.
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_SHARING_VIOLATION) SetError(kErrDriveLocked);
    else SetErrorFromLastCall();
    return nullptr;
  }
  return std::make_unique<LockFile>(h);
}

}  // namespace platform::win32
