// The error code behind Env::LastError(): the Windows code of the last
// failed call, kept per thread.
#pragma once

namespace platform::win32 {

void SetError(int code);
// Takes GetLastError() of the call that just failed, with the two codes
// that mean the same to the program folded: "no more files" is "not found".
void SetErrorFromLastCall();
int LastErrorCode();

}  // namespace platform::win32
