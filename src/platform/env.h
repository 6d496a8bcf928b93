// The operating system as the program sees it: Windows-style drives, paths,
// files, listings, DOS attributes and times, free space, beep and clock.
//
// Contract for every call below:
// - Paths are CP932 Windows paths with a drive letter, ":" and "\"
//   separators, such as "E:\Data\a.txt"; letters are case-insensitive.
// - A path never leaves its drive: ".." at a drive's root stays there.
// - A host name that CP932 cannot hold as it is has one CP932 form with
//   escapes (platform/escaped_names.h): listings give it, and every call
//   takes it back for that name. A path whose name the file system it
//   would be on cannot hold (a Linux name with ":" on a FAT medium) fails
//   with 123 (kErrInvalidName), as Windows fails for it.
// - A letter with no drive behaves as a drive that is not ready.
// - Calls report failure by their return value (-1, false or nullptr) and
//   leave a Windows-numbered error code for LastError() (2 not found, 3 path
//   not found, 5 access denied, 21 not ready, 32 sharing violation, 39/112
//   disk full, 50 not supported, 80 file exists, 108 drive locked, 223 file
//   too large, 1921 a link in a write's way ...; names in
//   platform/error_codes.h). They
//   never throw, except ExePath() and the first Env::Default().
// - Writes never go through a link. A call that creates, writes (FileOpen
//   for ReadWrite, FileCreate, FileOpenOrCreate), renames, deletes or changes the attributes
//   of a name never reaches it through a symbolic link (or folder link)
//   below the drive's root, nor acts on such a link itself: it fails with
//   1921 (kErrCantResolveName) and leaves the link and its target as they
//   were. The drive's root may itself be reached through links. Reads
//   (FileOpen for Read, listings, FileGetAttr, the Exists calls,
//   FolderIdentity) follow links.
// - Calls may come from several threads at once, through one Env; a handle
//   is used by one thread at a time. LastError() gives the error of the
//   calling thread's own last failed call, as GetLastError() does.
//
// One implementation per system, chosen by the build (src/platform/posix/
// on Linux, src/platform/win32/ on Windows); its header tells the codes and
// limits of its own. Tests replace the process-wide Env with SetDefault(),
// usually with an EnvWrapper subclass that injects faults.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace platform {

// DOS file attributes.
enum : std::int32_t {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeID = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faAnyFile = 0x3F,
  // Not an attribute: a FindFirst mask flag. With faHidden and faSysFile
  // also in the mask (nothing is filtered by them), the entries' hidden and
  // system bits need not be looked up, which may save a system call per
  // entry; Attr then lacks them. For callers that need only the name,
  // time, size and folder bit, such as the skip test of a backup.
  faSkipDosFlags = 0x10000,
};

enum class DriveKind { Unknown, Removable, Fixed, Network, CdRom, Ram };

struct DriveInfo {
  char letter = 'c';       // lower case
  DriveKind kind = DriveKind::Unknown;
  std::string label;       // CP932 volume label, may be empty
  std::string networkName; // CP932, for network drives: the host folder
  std::string mountPoint;  // CP932: where the system shows it ("E:\", "/media/me/STICK")
};

// Why a listed entry cannot be treated as a plain file or folder. Windows
// listings never have these; a host with other file types marks
// them so that a caller can report the entry and go on.
enum class EntryIssue : std::uint8_t {
  None,
  LinkToFolder,         // symbolic link to a folder: not descended into
  DanglingLink,         // symbolic link whose target is missing
  SpecialFile,          // FIFO, socket or device
  Unreadable,           // its kind, time and size could not be read
};

// One entry of a listing. A symbolic link to a file is listed as that file.
struct FindData {
  DosDateTime Time = 0;    // last write, local time, clamped to the DOS range
  std::int64_t Size = 0;   // the whole size; 0 for a folder
  std::int32_t Attr = 0;
  std::string Name;        // CP932, escaped where CP932 cannot hold it
  EntryIssue Issue = EntryIssue::None;
  int Error = 0;           // Unreadable: the error code of the failed look-up
};

class EntryBlock;  // platform/entry_block.h

// An open listing; closed when destroyed.
class Listing {
 public:
  virtual ~Listing() = default;
  // The next matching entry, in the order the listing gives them; false at
  // the end.
  virtual bool Next(FindData* entry) = 0;
  // Once Next has given false, or after TakeAll: 0 when the listing holds
  // the whole folder; else the error code that cut its reading short (1117
  // for an I/O error), the entries read before it having been given.
  virtual int Error() const { return 0; }
  // Before the first Next: puts all the entries into *entries at once, in
  // the same order, when the listing holds them as a block (a large folder
  // then is not held twice); false, and nothing moved, otherwise.
  virtual bool TakeAll(EntryBlock* /*entries*/) { return false; }
};

enum class Access { Read, ReadWrite };

// Sharing while the file is open: Exclusive lets no other open succeed;
// DenyWrite lets others read but not write (text files). As on Windows, an
// open for writing cannot coexist with any other DenyWrite or Exclusive
// open, so only read-only DenyWrite opens share a file. A conflict fails
// with error 32. Where the host's locks are advisory they bind only
// programs that take them too (see src/platform/README.md).
enum class Share { Exclusive, DenyWrite };

enum class SeekOrigin { Begin, Current, End };

// What names one folder: two paths give equal identities exactly when they
// name the same folder, whatever links or drives lead there.
struct FolderId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FolderId&) const = default;
};

// What the files of a drive keep of what they are given.
struct DriveKeeps {
  // Of faReadOnly, faHidden, faSysFile and faArchive, those its file system
  // holds as Windows reads them. FileSetAttr drops the others without error.
  std::int32_t attributes = faReadOnly | faHidden | faSysFile | faArchive;
  // False once a last-write time set there did not stay: FileSetDate then
  // fails with kErrNotSupported.
  bool times = true;
};

// What the system knows of an open file, as finely as its file system
// keeps it: two stamps of one file differ when it was written to, resized
// or put in another's place between them, even within one second (down to
// the file system's tick: a few ms on Linux, a few tens on Windows; FUSE
// exFAT keeps seconds). Times are in the system's own units, for comparing
// stamps only: ns since 1970 on Linux, 100 ns since 1601 on Windows.
struct FileStamp {
  std::int64_t modified = 0;  // the last write of its data
  std::int64_t changed = 0;   // the last change of its data, size or attributes
  std::int64_t size = 0;
  std::uint64_t volume = 0;   // with index, which file it is: another file
  std::uint64_t index = 0;    // under the same name differs
  bool operator==(const FileStamp&) const = default;
};

// A drive's lock for a run, held while the object lives (Env::LockDrive).
class DriveLock {
 public:
  virtual ~DriveLock() = default;
};

struct DiskSpace {
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t bytesPerSector = 0;
  std::uint64_t freeClusters = 0;
  std::uint64_t totalClusters = 0;
};

class Env {
 public:
  virtual ~Env() = default;

  // The process-wide Env. Never null. The first call creates the system's
  // Env, reading its drive table: it throws PlatformError when the table is
  // malformed.
  static Env* Default();
  // Replaces it (tests); returns the previous one. Ownership stays with the
  // caller.
  static Env* SetDefault(Env* env);

  // --- drives
  // Every drive whose kind is known, in letter order, as the system has
  // them at the call: a medium inserted a moment ago is there.
  virtual std::vector<DriveInfo> Drives() = 0;
  // Unknown for a letter without a drive.
  virtual DriveKind KindOfDrive(char letter) = 0;
  // Free-space query of the drive's root. False when the drive is not ready.
  virtual bool GetDiskSpace(char letter, DiskSpace* space) = 0;
  // What the drive's files keep, so that a run that gives a copy something
  // its medium drops can say so once. A drive that is not ready keeps
  // nothing. By default, everything.
  virtual DriveKeeps WhatDriveKeeps(char letter);
  // Puts everything written to the drive's file system on its medium: the
  // data of its files and the names made, replaced and deleted. False when
  // the medium did not take it (21 when the drive is not ready). Windows
  // flushes a whole volume only for an administrator: for anyone else, and
  // for a volume that cannot be flushed, this fails with 50
  // (kErrNotSupported). A caller that must know its writes are on the
  // medium then relies on having flushed each file it wrote (FileFlush)
  // before closing it; there a FileReplace reaches the medium before it
  // returns.
  virtual bool FlushDrive(char letter) = 0;
  // Takes the drive's lock for a run, held until the returned object goes
  // or the process ends, however it ends. Meanwhile every other LockDrive
  // of the drive, from this process or another, fails at once with 108
  // (kErrDriveLocked); a caller that would rather wait tries again. Also
  // nullptr for a drive that is not ready (21), and on Windows for a lock
  // file that cannot be made (the medium's error). Linux locks the drive's
  // folder itself (flock); where its file system takes no such lock (NFS)
  // the object holds none. Windows holds "~mvlock.tmp" in the drive's root,
  // open for itself alone and gone when let go.
  virtual std::unique_ptr<DriveLock> LockDrive(char letter) = 0;

  // --- files; handles are above 0, -1 on failure
  // Opens an existing file; fails when another open holds it (see Share).
  virtual std::int32_t FileOpen(const std::string& path, Access access,
                                Share share) = 0;
  // Creates the file anew (empty) with normal attributes for reading and
  // writing. Refused with error 5 when an existing file is read-only,
  // hidden or system, as Windows refuses it. An existing file is locked
  // before it is emptied, so a held file is never emptied (error 32). An
  // existing file with other names (hard links) is not emptied: this name
  // gets a new file, and the others keep the old contents.
  virtual std::int32_t FileCreate(const std::string& path, Share share) = 0;
  // Opens the file for reading and writing, creating it empty when it is
  // missing; an existing file is never emptied nor replaced (a log only
  // ever grows). Refused as FileOpen for writing is refused: 5 for a
  // read-only file or a folder, 32 for a held one.
  virtual std::int32_t FileOpenOrCreate(const std::string& path, Share share) = 0;
  // Bytes read (0 at the end) or -1. Reads until count bytes or the end.
  virtual std::int32_t FileRead(std::int32_t handle, void* buffer,
                                std::int32_t count) = 0;
  // Bytes written or -1. A short count means the medium is full (112), or
  // the file has reached the largest size the medium's file system allows
  // when LastError() then gives 223.
  virtual std::int32_t FileWrite(std::int32_t handle, const void* buffer,
                                 std::int32_t count) = 0;
  // New position or -1.
  virtual std::int64_t FileSeek(std::int64_t offset, std::int32_t handle,
                                SeekOrigin origin) = 0;
  // Cuts the file at the current position.
  virtual bool FileTruncate(std::int32_t handle) = 0;
  // Sets the last-write time from a DOS date-time taken as local time, in
  // the form the medium keeps it (FAT: that very date-time). Fails with
  // kErrNotSupported when the medium did not keep it.
  virtual bool FileSetDate(std::int32_t handle, DosDateTime time) = 0;
  // As FileSetDate, but where the medium keeps finer times than DOS
  // date-times (not FAT) the file gets modified, a FileStamp::modified of
  // this system, when that lists there as time: so a copy keeps its
  // source's exact time, and its DOS date-time is still time. By default,
  // FileSetDate.
  virtual bool FileSetExactDate(std::int32_t handle, DosDateTime time, std::int64_t modified);
  // Puts what was written to the open file on its medium, with its size
  // and times; false when the medium did not take it. The handle must be
  // open for writing (Windows refuses others with 5).
  virtual bool FileFlush(std::int32_t handle) = 0;
  // False when closing failed (data may not have reached the medium).
  virtual bool FileClose(std::int32_t handle) = 0;
  // The open file's last-write time (as a listing gives it, clamped to the
  // DOS range), its whole size and its attributes; a null pointer's item
  // is not looked up (hidden and system may cost a call).
  virtual bool FileGetInfo(std::int32_t handle, DosDateTime* time,
                           std::int64_t* size, std::int32_t* attr) = 0;
  // The open file's stamp (above).
  virtual bool FileGetStamp(std::int32_t handle, FileStamp* stamp) = 0;
  // Lets no more users at the file open as out than at the file open as
  // in, as befits a copy of it. On Linux out's permission bits become in's
  // read and execute bits and the write bits both have; out keeps its
  // owner's write bit, which the read-only attribute governs (FileSetAttr).
  // A medium without permission bits (FAT, exFAT) keeps what it has, and
  // that is no error; a file of another owner is refused with 5. On
  // Windows a file's access follows its folder, and this changes nothing.
  virtual bool FileLimitAccess(std::int32_t out, std::int32_t in) = 0;
  // Copies up to count bytes of in to out, each from its current position,
  // letting the system move them where it can; returns the bytes moved.
  // Fewer than count when in ends first, or when the system moved less in
  // one go, declined, or a read or a write failed: both positions then
  // stand after the bytes moved, and the caller tells these apart by in's
  // size (FileGetInfo) and goes on with FileRead and FileWrite, which tell
  // a failure as usual. By default nothing is moved.
  virtual std::int64_t FileCopyData(std::int32_t in, std::int32_t out, std::int64_t count);

  // --- lock files
  // Holds the lock file path open for this process alone, made when
  // missing, so that the program's copies take turns at what it guards:
  // -1 with 32 while another holds it. ReleaseLockFile closes it and
  // deletes it, so that no lock file stays behind, without disturbing
  // another copy that opens it meanwhile: that one holds the file at path
  // or tries again. By default through FileCreate, FileClose and
  // DeleteFile, which Windows' share modes make safe (a held file is not
  // deleted).
  virtual std::int32_t HoldLockFile(const std::string& path);
  virtual bool ReleaseLockFile(std::int32_t handle, const std::string& path);

  // --- names
  virtual bool FileExists(const std::string& path) = 0;  // a folder is not a file
  virtual bool DirectoryExists(const std::string& path) = 0;
  virtual bool CreateDir(const std::string& path) = 0;
  virtual bool DeleteFile(const std::string& path) = 0;
  // Renames the file from to the name to in one step, replacing a file
  // that has that name: anyone looking sees the old file or the new one,
  // never neither. As Windows refuses it, an existing to that another open
  // holds fails with 32 and a read-only one with 5.
  //   FileReplace("E:\Data\~copy.tmp", "E:\Data\a.txt")
  virtual bool FileReplace(const std::string& from, const std::string& to) = 0;
  // The identity of the folder path; false (3) when it is not a folder.
  // Its volume is that of the medium itself where the system tells one
  // (the Linux Env: posix/volume_identity.h), not of the slot it is in, so
  // that a run can tell that its medium is still the one it started with.
  virtual bool FolderIdentity(const std::string& path, FolderId* id) = 0;
  // DOS attributes, or -1, in the medium's own form where it has one (FAT's
  // attribute byte, NTFS's attributes). FileSetAttr sets read-only, hidden
  // and system, and archive where the medium keeps it; what a medium cannot
  // keep (WhatDriveKeeps) it drops without error.
  virtual std::int32_t FileGetAttr(const std::string& path) = 0;
  virtual bool FileSetAttr(const std::string& path, std::int32_t attr) = 0;

  // Lists pattern ("E:\Data\*.*" or an exact path) keeping the entries
  // whose attributes fit mask as Windows' find calls do. Names come in
  // case-insensitive order, "." and ".." first in a folder that is not a
  // drive root. nullptr when nothing matches or the folder cannot be read.
  // A folder whose reading fails part way (a failing disk) gives the
  // entries read before the failure and tells it by the listing's Error();
  // nullptr, with that error, when none of them matches.
  // Details:
  // - "*" and "?" work in the last component only; "*" and "*.*" match
  //   every name, "x.*" also matches "x"; letters match in either case.
  // - An entry with the hidden, system or folder attribute is kept only
  //   when mask has that bit; every other entry is kept.
  // - An exact path looks the one entry up.
  // - Entries with an Issue (above) are listed like the others so that the
  //   caller can report them: a link to a folder carries faDirectory; a
  //   dangling link, FIFO, socket, device or unreadable entry has Attr 0.
  // - Errors: 2 nothing matches, 3 the folder is missing, 5 it may not be
  //   read, 21 no drive.
  virtual std::unique_ptr<Listing> FindFirst(const std::string& pattern,
                                             std::int32_t mask) = 0;

  // --- the rest
  virtual void Beep() = 0;
  virtual DateTime Now() = 0;
  // The running executable as a drive path, such as "C:\opt\muravelt\muravelt";
  // its folder is where the program keeps its own files. The Linux Env
  // reports an installed program (its executable in a folder the user
  // cannot write) as its name in the user's data folder, so that folder is
  // the one next to the "executable" (posix/program_folder.h).
  // Throws PlatformError when no drive holds it.
  virtual std::string ExePath() = 0;
  // The error code of the calling thread's last failed call.
  virtual int LastError() = 0;
};

// Forwards every call to another Env, from the calling thread. Tests
// subclass it to inject faults.
class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env* target) : target_(target) {}
  Env* target() const { return target_; }

  std::vector<DriveInfo> Drives() override { return target_->Drives(); }
  DriveKind KindOfDrive(char l) override { return target_->KindOfDrive(l); }
  bool GetDiskSpace(char l, DiskSpace* s) override { return target_->GetDiskSpace(l, s); }
  DriveKeeps WhatDriveKeeps(char l) override { return target_->WhatDriveKeeps(l); }
  bool FlushDrive(char l) override { return target_->FlushDrive(l); }
  std::unique_ptr<DriveLock> LockDrive(char l) override { return target_->LockDrive(l); }
  std::int32_t FileOpen(const std::string& p, Access a, Share s) override { return target_->FileOpen(p, a, s); }
  std::int32_t FileCreate(const std::string& p, Share s) override { return target_->FileCreate(p, s); }
  std::int32_t FileOpenOrCreate(const std::string& p, Share s) override { return target_->FileOpenOrCreate(p, s); }
  std::int32_t FileRead(std::int32_t h, void* b, std::int32_t n) override { return target_->FileRead(h, b, n); }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override { return target_->FileWrite(h, b, n); }
  std::int64_t FileSeek(std::int64_t o, std::int32_t h, SeekOrigin w) override { return target_->FileSeek(o, h, w); }
  bool FileTruncate(std::int32_t h) override { return target_->FileTruncate(h); }
  bool FileSetDate(std::int32_t h, DosDateTime t) override { return target_->FileSetDate(h, t); }
  bool FileSetExactDate(std::int32_t h, DosDateTime t, std::int64_t m) override { return target_->FileSetExactDate(h, t, m); }
  bool FileFlush(std::int32_t h) override { return target_->FileFlush(h); }
  bool FileClose(std::int32_t h) override { return target_->FileClose(h); }
  bool FileGetInfo(std::int32_t h, DosDateTime* t, std::int64_t* n, std::int32_t* a) override { return target_->FileGetInfo(h, t, n, a); }
  bool FileGetStamp(std::int32_t h, FileStamp* s) override { return target_->FileGetStamp(h, s); }
  bool FileLimitAccess(std::int32_t o, std::int32_t i) override { return target_->FileLimitAccess(o, i); }
  std::int64_t FileCopyData(std::int32_t i, std::int32_t o, std::int64_t n) override { return target_->FileCopyData(i, o, n); }
  std::int32_t HoldLockFile(const std::string& p) override { return target_->HoldLockFile(p); }
  bool ReleaseLockFile(std::int32_t h, const std::string& p) override { return target_->ReleaseLockFile(h, p); }
  bool FileExists(const std::string& p) override { return target_->FileExists(p); }
  bool DirectoryExists(const std::string& p) override { return target_->DirectoryExists(p); }
  bool CreateDir(const std::string& p) override { return target_->CreateDir(p); }
  bool DeleteFile(const std::string& p) override { return target_->DeleteFile(p); }
  bool FileReplace(const std::string& f, const std::string& t) override { return target_->FileReplace(f, t); }
  bool FolderIdentity(const std::string& p, FolderId* id) override { return target_->FolderIdentity(p, id); }
  std::int32_t FileGetAttr(const std::string& p) override { return target_->FileGetAttr(p); }
  bool FileSetAttr(const std::string& p, std::int32_t a) override { return target_->FileSetAttr(p, a); }
  std::unique_ptr<Listing> FindFirst(const std::string& p, std::int32_t m) override { return target_->FindFirst(p, m); }
  void Beep() override { target_->Beep(); }
  DateTime Now() override { return target_->Now(); }
  std::string ExePath() override { return target_->ExePath(); }
  int LastError() override { return target_->LastError(); }

 private:
  Env* target_;
};

}  // namespace platform
