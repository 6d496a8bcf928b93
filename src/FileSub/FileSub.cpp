#include "FileSub/FileSub.h"

#include <algorithm>
#include <cstdlib>
#include <thread>  // not <chrono>: its texts have no CP932 form

#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/error_codes.h"
#include "platform/env.h"
#include "platform/errors.h"
#include "platform/text_file.h"

namespace filesub {

using platform::Env;

BackupDriveRecord BackupDrive;

std::string BackupDriveRecord::Text() const {
  const std::size_t length = std::min<std::size_t>(bytes[0], 7);
  return std::string(reinterpret_cast<const char*>(bytes + 1), length);
}

// ---------------------------------------------------------------- fatal end

void FatalError(const std::string& message) {
  const std::string text = "_VoSub Error : " + message;
  Env::Default()->Beep();
  platform::MessageDlg(text, platform::DialogKind::Error,
                       platform::DialogButtons::Ok);
  // Nothing may be saved after a fatal error, so no exit handler runs; the
  // status tells a calling script that the program failed.
  std::_Exit(EXIT_FAILURE);
}

void CheckFileName(const std::string& tag, const std::string& name) {
  if (name.empty()) FatalError(tag + " / ファイル名が無い");
  if (name.size() > 240) FatalError(tag + " / ファイル名が異常に長い");
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || byte == 0xFF)
      FatalError(tag + " / ファイル名に制御コードが含まれている");
  }
}

// ------------------------------------------------------------ binary files

namespace {
[[noreturn]] void OpenFailed(const std::string& name, const std::string& mode) {
  FatalError("_FileOpen / [" + name + "] <" + mode + "> オープン失敗");
}
}  // namespace

std::int32_t _FileOpen(const std::string& name, const std::string& mode) {
  CheckFileName("_FileOpen", name);
  const bool read = mode == "r";
  const bool create = mode == "c";
  if (!read && !create && mode != "rw")
    FatalError("_FileOpen / [" + mode + "] モードエラー");

  Env* env = Env::Default();
  std::int32_t handle;
  if (create) {
    handle = env->FileCreate(name, platform::Share::Exclusive);
  } else if (read) {
    // The open itself finds an existing file; the existence test is left
    // for a failed open, which saves a look-up on every copy.
    handle = env->FileOpen(name, platform::Access::Read,
                           platform::Share::Exclusive);
    if (handle <= 0 && !env->FileExists(name)) return 0;
  } else if (env->FileExists(name)) {
    handle = env->FileOpen(name, platform::Access::ReadWrite,
                           platform::Share::Exclusive);
  } else {
    handle = env->FileCreate(name, platform::Share::Exclusive);
  }
  if (handle <= 0) OpenFailed(name, mode);
  return handle;
}

std::int32_t _FileRead(std::int32_t handle, void* buffer, std::int32_t count) {
  if (handle <= 0) FatalError("_FileRead / fhが異常");
  if (buffer == nullptr) FatalError("_FileRead / bufが Nil");
  if (count <= 0) FatalError("_FileRead / sizeが不正値");
  return Env::Default()->FileRead(handle, buffer, count);
}

std::int32_t _FileWrite(std::int32_t handle, const void* buffer,
                        std::int32_t count) {
  if (handle <= 0) FatalError("_FileWrite / fhが異常");
  if (buffer == nullptr) FatalError("_FileWrite / bufが Nil");
  if (count <= 0) FatalError("_FileWrite / sizeが不正値");
  return Env::Default()->FileWrite(handle, buffer, count);
}

void _FileClose(std::int32_t handle) {
  if (handle <= 0) FatalError("_FileClose / fhが異常");
  Env::Default()->FileClose(handle);
}

// ------------------------------------------------------ numbered text files

namespace {

struct TextSlot {
  platform::TextFile file;
  std::uint8_t inUse = 0;
};

constexpr int kSlotCount = 16;
TextSlot slots[kSlotCount];

// The slot of id, or nullptr when it is free; an id outside 1..16 is fatal.
platform::TextFile* SlotFile(int id, const char* outOfRangeMessage) {
  if (id < 1 || id > kSlotCount) FatalError(outOfRangeMessage);
  TextSlot& slot = slots[id - 1];
  return slot.inUse ? &slot.file : nullptr;
}

}  // namespace

int _fopen(const std::string& name, const std::string& mode) {
  CheckFileName("_fopen", name);
  if (mode != "r" && mode != "w" && mode != "a")
    FatalError("_fopen / mode [" + mode + "] 異常");

  const auto free = std::find_if(std::begin(slots), std::end(slots),
                                 [](const TextSlot& s) { return !s.inUse; });
  if (free == std::end(slots)) return 0;
  free->inUse = 1;

  platform::TextFile& file = free->file;
  if (mode == "r" && !Env::Default()->FileExists(name))
    FatalError("_fopen / [" + name + "] ファイルが無い");
  file.Assign(name);
  // "a" never asks whether the file exists: a look that fails must not
  // make a log be created anew.
  const int result = mode == "r" ? file.Reset() : mode == "a" ? file.Append() : file.Rewrite();
  // A slot whose file did not open holds nothing: freeing it keeps repeated
  // failures from using up the table.
  if (result != 0) free->inUse = 0;
  platform::CheckInOutResult(result);
  return static_cast<int>(free - std::begin(slots)) + 1;
}

void _fgets(int id, std::string& line) {
  if (platform::TextFile* file = SlotFile(id, "_fgets / fid 範囲外"))
    platform::CheckInOutResult(file->ReadLn(&line));
}

void _fputs(int id, const std::string& line) {
  if (platform::TextFile* file = SlotFile(id, "_fputs / fid 範囲外"))
    platform::CheckInOutResult(file->WriteLn(line));
}

bool _feof(int id) {
  platform::TextFile* file = SlotFile(id, "_feof / fid 範囲外");
  if (file == nullptr) return false;
  bool atEnd = false;
  platform::CheckInOutResult(file->Eof(&atEnd));
  return atEnd;
}

void _fclose(int id) {
  platform::TextFile* file = SlotFile(id, "_fclose fid 範囲外");
  if (file == nullptr) return;
  const int result = file->Close();
  // A close that failed while flushing has still let go of the file.
  if (!file->IsOpen()) slots[id - 1].inUse = 0;
  platform::CheckInOutResult(result);
}

// ------------------------------------------------------ backup-drive setting

std::string ExeFolder() {
  const std::string path = Env::Default()->ExePath();
  const std::size_t last = platform::cp932::LastDelimiter(path, "\\:");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

namespace {
std::string SettingsFileName() { return ExeFolder() + "muravelt.pm"; }
// As long as the settings file's name, so that it fits wherever that fits.
std::string NewSettingsFileName() { return ExeFolder() + "muravelt.tm"; }

// Another copy of the program holds the settings file only while it reads
// or replaces its 8 bytes: it is waited for rather than taken for a file
// that cannot be opened.
constexpr int kHeldAttempts = 100;
constexpr auto kHeldPause = std::chrono::milliseconds(50);

// A settings file that is there but cannot be used, with the system's
// reason: never taken for a first start.
[[noreturn]] void SettingsFailed(const std::string& call, const std::string& name,
                                 const std::string& what, int code) {
  FatalError(call + " / [" + name + "] " + what + " (" + platform::SystemErrorText(code) + ")");
}

// 0 for a missing file.
std::int32_t OpenSettingsFile(const std::string& name) {
  CheckFileName("_FileOpen", name);
  Env* env = Env::Default();
  for (int attempt = 1;; ++attempt) {
    const std::int32_t handle =
        env->FileOpen(name, platform::Access::Read, platform::Share::Exclusive);
    if (handle > 0) return handle;
    const int code = env->LastError();
    if (code == platform::kErrFileNotFound || code == platform::kErrPathNotFound) return 0;
    if (code != platform::kErrSharingViolation || attempt == kHeldAttempts)
      SettingsFailed("_FileOpen", name, "<r> オープン失敗", code);
    std::this_thread::sleep_for(kHeldPause);
  }
}
}  // namespace

std::int32_t LoadDriveSetting() {
  const std::string name = SettingsFileName();
  const std::int32_t handle = OpenSettingsFile(name);
  if (handle > 0) {
    if (_FileRead(handle, BackupDrive.bytes, sizeof BackupDrive.bytes) < 0)
      SettingsFailed("_FileRead", name, "読み込み失敗", Env::Default()->LastError());
    _FileClose(handle);
    // The record holds 7 characters at most; a larger length byte from a
    // damaged file would make every reader of the byte go past the record.
    BackupDrive.bytes[0] = std::min<std::uint8_t>(BackupDrive.bytes[0], 7);
  }
  return handle;
}

void SaveDriveSetting() {
  const std::string name = SettingsFileName();
  CheckFileName("_FileOpen", name);
  Env* env = Env::Default();
  // A settings file that could not be created anew is refused before
  // anything is written, as its own create would refuse it.
  const std::int32_t attr = env->FileGetAttr(name);
  if (attr >= 0 && (attr & (platform::faReadOnly | platform::faHidden | platform::faSysFile)))
    OpenFailed(name, "c");

  // The record goes to a file of its own first and takes the old one's
  // place only when it is written whole, so a failed save leaves the old
  // setting, never a short one.
  const std::string newName = NewSettingsFileName();
  const std::int32_t handle = _FileOpen(newName, "c");
  constexpr std::int32_t kSize = sizeof BackupDrive.bytes;
  const std::int32_t written = _FileWrite(handle, BackupDrive.bytes, kSize);
  // A short count is a full medium.
  int code = written < 0 ? env->LastError() : written < kSize ? platform::kErrDiskFull : 0;
  if (!env->FileClose(handle) && code == 0) code = env->LastError();
  if (code == 0 && !env->FileReplace(newName, name)) code = env->LastError();
  if (code == 0) return;
  env->DeleteFile(newName);
  throw platform::EFCreateError(name, code);
}

void SetBackupDrive(const std::string& text) {
  const std::size_t length = std::min<std::size_t>(text.size(), 7);
  BackupDrive.bytes[0] = static_cast<std::uint8_t>(length);
  std::copy_n(text.begin(), length, BackupDrive.bytes + 1);
}

// ------------------------------------------------------------- key = value

void SplitKeyValue(const std::string& line, std::string& key,
                   std::string& value) {
  std::string work = line;  // key or value may be the line itself
  key.clear();
  value.clear();

  const std::size_t comment = work.find(';');
  if (comment == 0) return;
  if (comment != std::string::npos) work.resize(comment);
  std::replace(work.begin(), work.end(), '\t', ' ');

  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  const auto first = std::find_if_not(work.begin(), work.end(), blank);
  const auto last = std::find_if_not(work.rbegin(), work.rend(), blank).base();
  if (first >= last) return;
  const std::string_view trimmed(&*first, static_cast<std::size_t>(last - first));

  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return;
  key = platform::cp932::AsciiUpper(trimmed.substr(0, equals));
  value.assign(trimmed.substr(equals + 1, 80));
}

}  // namespace filesub
