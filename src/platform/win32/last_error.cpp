/*
 * Keeps each thread's last error code in a thread-local and turns Windows codes and messages into
 * the program's form. SetErrorFromLastCall has to run right after the failing call, before any
 * other call can change GetLastError.
 */
#include "platform/win32/last_error.h"

#include <windows.h>

#include "platform/error_codes.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {
thread_local int lastError = 0;
}  // namespace

void SetError(int code) { lastError = code; }

void SetErrorFromLastCall() {
  const DWORD code = GetLastError();
  // A failure that left no code still gets the general-failure code rather than 0, which would
  // read as success.
  if (code == ERROR_SUCCESS) lastError = kErrGenFailure;
  else if (code == ERROR_NO_MORE_FILES) lastError = kErrFileNotFound;
  else lastError = static_cast<int>(code);
}

int LastErrorCode() { return lastError; }

std::string SystemMessageText(int code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return {};
  // Copied out before LocalFree releases the buffer that FORMAT_MESSAGE_ALLOCATE_BUFFER made
  // Windows allocate.
  std::wstring text(buffer, length);
  LocalFree(buffer);
  // Strips trailing line breaks, spaces and periods, the ideographic one included; e.g. a message
  // ending in ".\r\n" loses all three.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.' || text.back() == L'\u3002'))
    text.pop_back();
  // A report line holds it: one line.
  for (wchar_t& c : text)
    if (c == L'\r' || c == L'\n') c = L' ';
  return WideToCp932Lossy(text);
}

}  // namespace platform::win32
