#include "cli/process_setup.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/win32/wide_text.h"

namespace cli {

namespace {

// The status line is drawn with escape sequences.
void EnableEscapes(DWORD which) {
  HANDLE h = GetStdHandle(which);
  DWORD mode = 0;
  if (GetConsoleMode(h, &mode)) SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace

std::vector<std::string> SetUpProcess(int, char**) {
  // Binary: "\n" stays "\n", as on Linux; the files the program writes
  // carry their own line ends.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // A console's own code page stays: text reaches it through the wide
  // console call (terminal_output_win32.cpp).
  EnableEscapes(STD_OUTPUT_HANDLE);
  EnableEscapes(STD_ERROR_HANDLE);

  // main's argv is in the ANSI code page, which loses what it lacks.
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(platform::win32::WideToUtf8(wide[i]));
  LocalFree(wide);
  return args;
}

}  // namespace cli
