// main() of a Win32 window test: the program's dialog hooks, then the tests.
#include <gtest/gtest.h>

#include "ui/win32/message_dialog.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ui::win32::InstallDialogHooks();
  return RUN_ALL_TESTS();
}
