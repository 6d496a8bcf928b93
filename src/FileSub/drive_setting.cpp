#include "FileSub/FileSub.h"

#include <algorithm>
#include <thread>  // not <chrono>: its texts have no CP932 form

#include "FileSub/open_failed.h"
#include "platform/drive_path.h"
#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace filesub {

using platform::Env;

BackupDriveRecord BackupDrive;

std::string BackupDriveRecord::Text() const {
  const std::size_t length = std::min<std::size_t>(bytes[0], 7);
  return std::string(reinterpret_cast<const char*>(bytes + 1), length);
}

std::string ExeFolder() {
  const std::string path = Env::Default()->ExePath();
  return std::string(platform::drive_path::FolderPart(path));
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

}  // namespace filesub
