#include <io.h>
#include <windows.h>

#include <string>

#include "cli/terminal_output.h"
#include "platform/win32/wide_text.h"

namespace cli {

namespace {

// The console behind stream, or nullptr for a pipe or a file.
HANDLE ConsoleOf(std::FILE* stream) {
  const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) ? h : nullptr;
}

}  // namespace

void WriteText(std::FILE* stream, std::string_view utf8) {
  HANDLE console = ConsoleOf(stream);
  std::wstring wide;
  if (console == nullptr || !platform::win32::Utf8ToWide(utf8, &wide)) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    return;
  }
  // What the stream holds goes first, so that the order stays.
  std::fflush(stream);
  const wchar_t* p = wide.data();
  DWORD left = static_cast<DWORD>(wide.size());
  while (left > 0) {
    DWORD done = 0;
    if (!WriteConsoleW(console, p, left, &done, nullptr) || done == 0) return;
    p += done;
    left -= done;
  }
}

bool IsTerminal(std::FILE* stream) { return ConsoleOf(stream) != nullptr; }

int TerminalColumns(std::FILE* stream) {
  HANDLE console = ConsoleOf(stream);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (console == nullptr || !GetConsoleScreenBufferInfo(console, &info)) return 0;
  return info.dwSize.X;
}

}  // namespace cli
