#include "desktop/medium_flush.h"

#include "platform/cp932.h"
#include "platform/drive_path.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace desktop {

namespace {

std::string DriveName(char letter) {
  return std::string(1, platform::cp932::AsciiUpper(letter)) + ":";
}

// The lower-case letter of the drive that holds the program; '\0' when no
// drive does.
char ProgramDrive(platform::Env* env) {
  try {
    const std::string exe = env->ExePath();
    return exe.size() >= 2 && exe[1] == ':' ? platform::cp932::AsciiLower(exe[0]) : '\0';
  } catch (const platform::PlatformError&) {
    return '\0';
  }
}

std::string EjectRefusal(platform::Env* env, char letter) {
  const char lower = platform::cp932::AsciiLower(letter);
  if (env->KindOfDrive(lower) == platform::DriveKind::Fixed)
    return DriveName(letter) + " は固定ディスクのため取り外せません";
  if (ProgramDrive(env) == lower)
    return DriveName(letter) + " にはこのプログラムがあるため取り外せません";
  return "";
}

}  // namespace

std::string FlushForEject(platform::Env* env, char letter,
                          std::optional<std::string>* mountPoint) {
  if (std::string refusal = EjectRefusal(env, letter); !refusal.empty()) return refusal;
  const char lower = platform::cp932::AsciiLower(letter);
  const std::string drive = DriveName(letter);
  for (const platform::DriveInfo& info : env->Drives())
    if (info.letter == lower) *mountPoint = info.mountPoint;
  platform::FolderId root;
  if (!*mountPoint || !env->FolderIdentity(platform::drive_path::Root(lower), &root))
    return drive + " にメディアがありません";
  // Where a volume cannot be flushed as a whole, each copy was flushed
  // before it was closed.
  if (!env->FlushDrive(lower) && env->LastError() != platform::kErrNotSupported)
    return drive + " の書き込みを終えられません (" +
           platform::SystemErrorText(env->LastError()) + ")";
  return "";
}

}  // namespace desktop
