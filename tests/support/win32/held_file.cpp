/*
 * Starts the holder program as a child process with its standard input and output on pipes, waits
 * for the line the holder writes once it has the file open, and keeps only the write end of the
 * holder's input. Closing that end in the destructor makes the holder's read loop end, so the file
 * is released.
 */
#include "held_file.h"

#include <windows.h>

#include <stdexcept>

#include "wide_utf8.h"

namespace testing_support {

HeldFile::HeldFile(const std::string& hostPath) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE inRead, inWrite, outRead, outWrite;
  if (!CreatePipe(&inRead, &inWrite, &inherit, 0)) throw std::runtime_error("CreatePipe");
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) throw std::runtime_error("CreatePipe");
  // The parent's ends must not be inherited, or the holder would itself keep its input open and
  // never see its end.
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = inRead;
  si.hStdOutput = outWrite;
  si.hStdError = outWrite;
  PROCESS_INFORMATION pi{};
  // The build's path is a Linux one; Wine sees it on Z:.
  std::wstring line =
      L"\"Z:" + WideOf(MURAVELT_HOLD_FILE_PATH) + L"\" \"" + WideOf(hostPath) + L"\"";
  const BOOL started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  // Dropping the child's ends here lets ReadFile on outRead return once the holder exits, as it
  // does after printing an error.
  CloseHandle(inRead);
  CloseHandle(outWrite);
  if (!started) {
    CloseHandle(inWrite);
    CloseHandle(outRead);
    throw std::runtime_error("cannot start the file holder");
  }
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  input_ = inWrite;

  std::string said;
  char buffer[64];
  DWORD n = 0;
  while (said.find('\n') == std::string::npos && ReadFile(outRead, buffer, sizeof buffer, &n, nullptr) && n > 0)
    said.append(buffer, n);
  CloseHandle(outRead);
  // Anything but exactly "held\n", such as "error 32\n" or nothing at all, means the holder did
  // not get the file.
  if (said != "held\n") {
    CloseHandle(input_);
    WaitForSingleObject(process_, INFINITE);
    CloseHandle(process_);
    throw std::runtime_error("the holder could not open " + hostPath + ": " + said);
  }
}

// Closing the input ends the holder's wait, and waiting for its exit ensures the file is closed
// before the destructor returns.
HeldFile::~HeldFile() {
  CloseHandle(input_);
  WaitForSingleObject(process_, INFINITE);
  CloseHandle(process_);
}

}  // namespace testing_support
