#include "desktop/medium_flush.h"

#include "platform/cp932.h"
#include "platform/drive_path.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace desktop {

std::string FlushForEject(platform::Env* env, char letter,
                          std::optional<std::string>* mountPoint) {
  const char lower = platform::cp932::AsciiLower(letter);
  const std::string drive = std::string(1, platform::cp932::AsciiUpper(letter)) + ":";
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
