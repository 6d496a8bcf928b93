#include <windows.h>

#include <atomic>

#include "cli/interrupt.h"

namespace cli {

namespace {

std::atomic<bool> interrupted{false};

// Runs on a thread of its own. The first press is taken and the handler
// removed, so that the second one ends the program the default way.
BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  interrupted = true;
  SetConsoleCtrlHandler(OnControl, FALSE);
  return TRUE;
}

}  // namespace

void InstallInterruptHandler() { SetConsoleCtrlHandler(OnControl, TRUE); }

bool InterruptRequested() { return interrupted; }

}  // namespace cli
