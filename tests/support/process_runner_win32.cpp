#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "process_runner.h"
#include "wide_utf8.h"

namespace testing_support {

namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + " failed: " + std::to_string(GetLastError()));
}

// One argument as CommandLineToArgvW and the C run-time read it back.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, the quote escaped.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');  // before the closing quote
  return out + L"\"";
}

std::wstring CommandLine(const std::vector<std::string>& argv) {
  std::wstring line;
  for (const std::string& arg : argv) {
    if (!line.empty()) line += L' ';
    line += Quoted(WideOf(arg));
  }
  return line;
}

// Reads what pipe holds now, without waiting; false once it is broken.
bool ReadAvailable(HANDLE pipe, std::string* into) {
  DWORD available = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
  char buffer[65536];
  while (available > 0) {
    DWORD n = 0;
    if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &n, nullptr)) return false;
    into->append(buffer, n);
    available -= n;
  }
  return true;
}

// A pipe whose writing end the child inherits.
void ChildPipe(HANDLE* read, HANDLE* write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Check(CreatePipe(read, write, &inherit, 0), "CreatePipe");
  SetHandleInformation(*read, HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  if (options.stderrOnTerminal || options.stdinOnTerminal ||
      !options.signalsWhenOutputBlocks.empty())
    throw std::logic_error("a terminal and signals are Linux test options");
  HANDLE outRead, outWrite, errRead, errWrite;
  ChildPipe(&outRead, &outWrite);
  ChildPipe(&errRead, &errWrite);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
  Check(input != INVALID_HANDLE_VALUE, "open NUL");

  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = input;
  si.hStdOutput = outWrite;
  si.hStdError = errWrite;
  PROCESS_INFORMATION pi{};
  std::wstring line = CommandLine(argv);
  const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &si, &pi);
  CloseHandle(input);
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  ProcessResult result;
  if (!started) {
    CloseHandle(outRead);
    CloseHandle(errRead);
    result.exitCode = 127;  // as the shell says for a program it cannot start
    return result;
  }
  CloseHandle(pi.hThread);
  if (options.closeOutput) {
    CloseHandle(outRead);
    outRead = nullptr;
  }
  // Until the program ends, not until the pipes do: a process it starts
  // (Wine's desktop, at the first use of a window call) inherits their
  // writing ends and outlives it.
  for (;;) {
    const bool ended = WaitForSingleObject(pi.hProcess, 5) == WAIT_OBJECT_0;
    if (outRead) ReadAvailable(outRead, &result.out);
    ReadAvailable(errRead, &result.err);
    if (ended) break;
  }
  DWORD code = 0;
  Check(GetExitCodeProcess(pi.hProcess, &code), "GetExitCodeProcess");
  result.exitCode = static_cast<int>(code);
  CloseHandle(pi.hProcess);
  if (outRead) CloseHandle(outRead);
  CloseHandle(errRead);
  return result;
}

}  // namespace testing_support
