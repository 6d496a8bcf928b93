/*
 * Carries out the Win32 file calls on numbered handles: each opened HANDLE is registered together
 * with its lower-case drive letter, and every call that takes a number looks it up first, failing
 * with the invalid-handle error when it is unknown. Paths go through WidePath before any system
 * call, and a failure leaves its code through SetPathError, SetErrorFromLastCall or SetError, with
 * -1 or false returned. Several steps refuse, before the system is asked, what Windows refuses but
 * some file systems under Wine allow, so both act alike. Dates are converted per drive through
 * file_times, using the letter stored at registration.
 */
#include <optional>
#include "platform/win32/files.h"

#include <windows.h>

#include "platform/error_codes.h"
#include "platform/win32/file_times.h"
#include "platform/win32/handles.h"
#include "platform/win32/last_error.h"
#include "platform/win32/paths.h"

namespace platform::win32 {

namespace {

// The five attribute bits reported to callers; any other Win32 bit, such as compressed or normal,
// is masked away by FileGetInfo and FileGetAttr.
constexpr DWORD kDosAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                 FILE_ATTRIBUTE_ARCHIVE;

// Exclusive shares nothing; any other Share lets others read, but never write or delete, while the
// handle is open.
DWORD ShareMode(Share share) { return share == Share::Exclusive ? 0 : FILE_SHARE_READ; }

// Keeps the drive letter lower-cased for TimeKeepingOf ('C' is 0x43, 0x43 | 0x20 is 0x63, 'c');
// path must start with its drive letter.
std::int32_t Register(HANDLE h, const std::string& path) {
  return AddHandle(HeldFile{h, static_cast<char>(path[0] | 0x20)});
}

// Returns a copy of the registered entry, or an empty optional with the invalid-handle error set.
std::optional<HeldFile> Lookup(std::int32_t handle) {
  std::optional<HeldFile> f = FindHandle(handle);
  if (!f) SetError(kErrInvalidHandle);
  return f;
}

// The handle is checked first, then the arguments: a negative count, or a null buffer with a count
// above zero, is an invalid parameter; a null buffer with count 0 passes.
bool ValidTransfer(std::int32_t handle, const void* buffer, std::int32_t count,
                   std::optional<HeldFile>* file) {
  *file = Lookup(handle);
  if (!*file) return false;
  if (count < 0 || (buffer == nullptr && count > 0)) {
    SetError(kErrInvalidParameter);
    return false;
  }
  return true;
}

// INVALID_FILE_ATTRIBUTES with the error set when path has none.
DWORD AttributesOf(const std::string& path) {
  std::wstring wide;
  if (!WidePath(path, &wide)) return INVALID_FILE_ATTRIBUTES;
  const DWORD a = GetFileAttributesW(wide.c_str());
  // The error is set for this path, so a missing file and a missing folder on the way can be told
  // apart.
  if (a == INVALID_FILE_ATTRIBUTES) SetPathError(path);
  return a;
}

}  // namespace

std::int32_t FileOpen(const std::string& path, Access access, Share share) {
  std::wstring wide;
  if (!WidePath(path, &wide)) return -1;
  // Any access other than Read opens for both reading and writing.
  const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  HANDLE h = CreateFileW(wide.c_str(), rights, ShareMode(share), nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    SetPathError(path);
    return -1;
  }
  if (GetFileType(h) != FILE_TYPE_DISK) {  // a device is no file to open
    // Closed before failing, so the device handle is never registered.
    CloseHandle(h);
    SetError(kErrAccessDenied);
    return -1;
  }
  return Register(h, path);
}

std::int32_t FileCreate(const std::string& path, Share share) {
  std::wstring wide;
  if (!WidePath(path, &wide)) return -1;
  // Windows refuses to replace a hidden or system file through a create
  // with normal attributes; not every file system behind Wine does.
  const DWORD existing = GetFileAttributesW(wide.c_str());
  // An existing read-only, hidden, system or directory entry is refused with access denied before
  // anything is touched; a missing one goes on to be created.
  if (existing != INVALID_FILE_ATTRIBUTES &&
      (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                   FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    SetError(kErrAccessDenied);
    return -1;
  }
  // The share mode is checked before the file is emptied: a held file keeps
  // its contents.
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, ShareMode(share), nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    SetPathError(path);
    return -1;
  }
  return Register(h, path);
}

std::int32_t FileOpenOrCreate(const std::string& path, Share share) {
  std::wstring wide;
  if (!WidePath(path, &wide)) return -1;
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, ShareMode(share), nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    SetPathError(path);
    return -1;
  }
  // Windows opens no read-only file for writing; Wine run as root does.
  BY_HANDLE_FILE_INFORMATION info;
  // Checked after the open: a device, unreadable information or a read-only file all close the
  // handle again and give access denied. A file just created here has normal attributes and
  // passes.
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    CloseHandle(h);
    SetError(kErrAccessDenied);
    return -1;
  }
  return Register(h, path);
}

std::int32_t FileRead(std::int32_t handle, void* buffer, std::int32_t count) {
  std::optional<HeldFile> f;
  if (!ValidTransfer(handle, buffer, count, &f)) return -1;
  DWORD done = 0;
  // count is not negative once ValidTransfer passed, so the cast keeps its value; at the end of
  // the file the call succeeds with 0 bytes.
  if (!::ReadFile(f->handle, buffer, static_cast<DWORD>(count), &done, nullptr)) {
    SetErrorFromLastCall();
    return -1;
  }
  return static_cast<std::int32_t>(done);
}

std::int32_t FileWrite(std::int32_t handle, const void* buffer, std::int32_t count) {
  std::optional<HeldFile> f;
  if (!ValidTransfer(handle, buffer, count, &f)) return -1;
  const char* p = static_cast<const char*>(buffer);
  std::int32_t total = 0;
  // Repeats until every byte is written. With count 1000, a first write of 600 and a failing
  // second one, 600 is returned with the failure's error set; a failure before any byte gives -1;
  // a write that moves nothing sets disk full and returns what was written so far.
  while (total < count) {
    DWORD done = 0;
    if (!::WriteFile(f->handle, p + total, static_cast<DWORD>(count - total), &done,
                     nullptr)) {
      SetErrorFromLastCall();
      if (total > 0) break;  // a short count: the medium is full
      return -1;
    }
    if (done == 0) {
      SetError(kErrDiskFull);
      break;
    }
    total += static_cast<std::int32_t>(done);
  }
  return total;
}

std::int64_t FileSeek(std::int64_t offset, std::int32_t handle, SeekOrigin origin) {
  const std::optional<HeldFile> f = Lookup(handle);
  if (!f) return -1;
  // Any origin other than Begin or Current counts as End.
  const DWORD method = origin == SeekOrigin::Begin     ? FILE_BEGIN
                       : origin == SeekOrigin::Current ? FILE_CURRENT
                                                       : FILE_END;
  LARGE_INTEGER distance, position;
  distance.QuadPart = offset;
  // position receives the new offset from the start: offset 0 from End gives the file's size.
  if (!SetFilePointerEx(f->handle, distance, &position, method)) {
    SetErrorFromLastCall();
    return -1;
  }
  return position.QuadPart;
}

bool FileTruncate(std::int32_t handle) {
  const std::optional<HeldFile> f = Lookup(handle);
  if (!f) return false;
  // Cuts the file at the current file pointer, so a caller seeks to the new length first.
  if (!SetEndOfFile(f->handle)) {
    SetErrorFromLastCall();
    return false;
  }
  return true;
}

namespace {

// Only the last-write time is set; the null creation and access times are left as they are.
bool SetLastWrite(HANDLE h, std::uint64_t t) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
  if (!SetFileTime(h, nullptr, nullptr, &ft)) {
    SetErrorFromLastCall();
    return false;
  }
  return true;
}

}  // namespace

bool FileSetDate(std::int32_t handle, DosDateTime time) {
  const std::optional<HeldFile> f = Lookup(handle);
  if (!f) return false;
  std::uint64_t t = 0;
  // Converted with the drive's own time keeping; a date-time the conversion rejects is an invalid
  // parameter.
  if (!FileTimeOf(time, TimeKeepingOf(f->letter), &t)) {
    SetError(kErrInvalidParameter);
    return false;
  }
  return SetLastWrite(f->handle, t);
}

bool FileSetExactDate(std::int32_t handle, DosDateTime time, std::int64_t modified) {
  const std::optional<HeldFile> f = Lookup(handle);
  if (!f) return false;
  // FAT and exFAT keep local date-times, as FileSetDate gives them.
  if (modified < 0 || TimeKeepingOf(f->letter) != TimeKeeping::Utc ||
      DosTimeOf(static_cast<std::uint64_t>(modified), TimeKeeping::Utc) != time)
    return FileSetDate(handle, time);
  return SetLastWrite(f->handle, static_cast<std::uint64_t>(modified));
}

bool FileGetInfo(std::int32_t handle, DosDateTime* time, std::int64_t* size, std::int32_t* attr) {
  const std::optional<HeldFile> f = Lookup(handle);
  if (!f) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(f->handle, &info)) {
    SetErrorFromLastCall();
    return false;
  }
  // The last-write time, joined from its halves, is turned into a DOS time with the drive's time
  // keeping.
  const std::uint64_t t =
      (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
      info.ftLastWriteTime.dwLowDateTime;
  if (time) *time = DosTimeOf(t, TimeKeepingOf(f->letter));
  if (size) {
    *size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                      info.nFileSizeLow);
  }
  // Each of time, size and attr may be null and is then skipped.
  if (attr) *attr = static_cast<std::int32_t>(info.dwFileAttributes & kDosAttributes);
  return true;
}

bool FileGetStamp(std::int32_t handle, FileStamp* stamp) {
  const std::optional<HeldFile> f = Lookup(handle);
  if (!f) return false;
  // The identity and the size from one call, the change time (which
  // BY_HANDLE_FILE_INFORMATION lacks) from the other.
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO basic;
  if (!GetFileInformationByHandle(f->handle, &info) ||
      !GetFileInformationByHandleEx(f->handle, FileBasicInfo, &basic, sizeof basic)) {
    SetErrorFromLastCall();
    return false;
  }
  // Both times stay raw 100 ns counts, not converted to DOS time; stamp itself must not be null.
  stamp->modified = basic.LastWriteTime.QuadPart;
  stamp->changed = basic.ChangeTime.QuadPart;
  stamp->size = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  stamp->volume = info.dwVolumeSerialNumber;
  // The volume serial number and the file index together identify the file on its volume.
  stamp->index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

// True only when both numbers are registered; when out is unknown, in is not looked up at all.
bool FileLimitAccess(std::int32_t out, std::int32_t in) {
  return Lookup(out).has_value() && Lookup(in).has_value();
}

bool FileFlush(std::int32_t handle) {
  const std::optional<HeldFile> f = Lookup(handle);
  if (!f) return false;
  // Writes the system's buffers for this file to the medium.
  if (!FlushFileBuffers(f->handle)) {
    SetErrorFromLastCall();
    return false;
  }
  return true;
}

bool FileClose(std::int32_t handle) {
  const std::optional<HeldFile> f = Lookup(handle);
  if (!f) return false;
  HANDLE h = f->handle;
  // The number is dropped before CloseHandle, so even when the close fails a later call with it
  // gives the invalid-handle error.
  RemoveHandle(handle);
  if (!CloseHandle(h)) {
    SetErrorFromLastCall();
    return false;
  }
  return true;
}

bool FileExists(const std::string& path) {
  const DWORD a = AttributesOf(path);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  // A folder at the path counts as no file; DirectoryExists mirrors this with path not found for a
  // file.
  if (a & FILE_ATTRIBUTE_DIRECTORY) {
    SetError(kErrFileNotFound);
    return false;
  }
  return true;
}

bool DirectoryExists(const std::string& path) {
  const DWORD a = AttributesOf(path);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  if (!(a & FILE_ATTRIBUTE_DIRECTORY)) {
    SetError(kErrPathNotFound);
    return false;
  }
  return true;
}

bool CreateDir(const std::string& path) {
  std::wstring wide;
  if (!WidePath(path, &wide)) return false;
  // Creates the last folder of the path only; a missing parent makes it fail with the error of the
  // path.
  if (!CreateDirectoryW(wide.c_str(), nullptr)) {
    SetPathError(path);
    return false;
  }
  return true;
}

bool RemoveFile(const std::string& path) {
  std::wstring wide;
  if (!WidePath(path, &wide)) return false;
  if (!DeleteFileW(wide.c_str())) {
    SetPathError(path);
    return false;
  }
  return true;
}

bool FileReplace(const std::string& from, const std::string& to) {
  std::wstring wideFrom;
  std::wstring wideTo;
  if (!WidePath(from, &wideFrom) || !WidePath(to, &wideTo)) return false;
  // Windows refuses to replace a read-only file; Wine's rename does not.
  const DWORD existing = GetFileAttributesW(wideTo.c_str());
  // A read-only target is refused before the move; a missing target leaves existing at
  // INVALID_FILE_ATTRIBUTES and the move goes on.
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY) != 0) {
    SetError(kErrAccessDenied);
    return false;
  }
  // Without MOVEFILE_COPY_ALLOWED the move stays a rename within the volume.
  if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  const DWORD error = GetLastError();
  // The error of the target path is set first and stays unless the probe below finds a sharing
  // violation.
  SetPathError(to);
  // A target another open holds says only "access denied"; the delete
  // access the rename needs tells a sharing violation apart.
  if (error == ERROR_ACCESS_DENIED && existing != INVALID_FILE_ATTRIBUTES) {
    // The probe asks for delete access with read and write shared; when it opens, the target is
    // not held and access denied stands; when another open holds it, the sharing violation
    // replaces the error.
    HANDLE probe = CreateFileW(wideTo.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    else if (GetLastError() == ERROR_SHARING_VIOLATION) SetError(kErrSharingViolation);
  }
  return false;
}

bool FolderIdentity(const std::string& path, FolderId* id) {
  std::wstring wide;
  if (!WidePath(path, &wide)) return false;
  // FILE_FLAG_BACKUP_SEMANTICS opens a folder; reading nothing, it shares all.
  HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    SetPathError(path);
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  if (!ok) SetErrorFromLastCall();
  CloseHandle(h);
  if (!ok) return false;
  // The handle is closed before the check; a file rather than a folder at the path gives path not
  // found.
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    SetError(kErrPathNotFound);
    return false;
  }
  // id may be null, which only tests that path names a folder.
  if (id) {
    id->volume = info.dwVolumeSerialNumber;
    id->index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  }
  return true;
}

std::int32_t FileGetAttr(const std::string& path) {
  const DWORD a = AttributesOf(path);
  if (a == INVALID_FILE_ATTRIBUTES) return -1;
  // Only the five DOS bits of kDosAttributes are reported; -1 means the path has no attributes.
  return static_cast<std::int32_t>(a & kDosAttributes);
}

bool FileSetAttr(const std::string& path, std::int32_t attr) {
  std::wstring wide;
  if (!WidePath(path, &wide)) return false;
  // The directory bit and every bit outside these four are dropped; an attr that leaves none, such
  // as 0x10 alone, becomes FILE_ATTRIBUTE_NORMAL, which clears all of them.
  DWORD a = static_cast<DWORD>(attr) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                        FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
  if (!SetFileAttributesW(wide.c_str(), a != 0 ? a : FILE_ATTRIBUTE_NORMAL)) {
    SetPathError(path);
    return false;
  }
  return true;
}

}  // namespace platform::win32
