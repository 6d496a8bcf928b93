#include "platform/win32/last_error.h"

#include <windows.h>

#include "platform/error_codes.h"

namespace platform::win32 {

namespace {
thread_local int lastError = 0;
}  // namespace

void SetError(int code) { lastError = code; }

void SetErrorFromLastCall() {
  const DWORD code = GetLastError();
  if (code == ERROR_SUCCESS) lastError = kErrGenFailure;
  else if (code == ERROR_NO_MORE_FILES) lastError = kErrFileNotFound;
  else lastError = static_cast<int>(code);
}

int LastErrorCode() { return lastError; }

}  // namespace platform::win32
