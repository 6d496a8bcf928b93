// The error code behind Env::LastError(): the Windows code of the last
// failed call, kept per thread.
#pragma once

#include <string>

namespace platform::win32 {

void SetError(int code);
// Takes GetLastError() of the call that just failed, with the two codes
// that mean the same to the program folded: "no more files" is "not found".
void SetErrorFromLastCall();
int LastErrorCode();

// Windows' own text of an error code in the user's language, as CP932,
// without its final period or line break; empty when Windows has none.
std::string SystemMessageText(int code);

}  // namespace platform::win32
