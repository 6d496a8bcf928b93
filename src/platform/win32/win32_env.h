// The Windows Env: real drive letters, files through the wide Win32 calls,
// names converted between CP932 and UTF-16 with Windows' own code page 932
// tables (the same on a Windows of any language).
//
// Beyond the contract of env.h: a path that is not "X:..." fails with 3; a
// CP932 name that is no name's form (win32/wide_names.h), or whose
// characters do not convert back to the same bytes, fails with 123. Times: a DOS date-time is local
// wall-clock time; on file systems that store UTC (NTFS, every Wine drive)
// it is converted with the daylight-saving rule of its own date; on FAT,
// FAT32 and exFAT, which store local time, with the present offset, which
// is what the file system itself applies, so that a value reads back as
// it was set.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/env.h"

namespace platform {

struct Win32EnvOptions {
  std::string exePath;              // CP932 drive path; empty: the real one
  std::function<DateTime()> clock;  // local clock; empty: the system's
};

std::unique_ptr<Env> NewWin32Env(Win32EnvOptions options);

}  // namespace platform
