// The window program started on a set-up it cannot work with: the reason in
// the error dialog, answered here from outside as a user would, and on
// standard error as UTF-8; a failed status, not an abnormal end.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "process_runner.h"
#include "temp_drives.h"
#include "wide_utf8.h"

namespace {

using testing_support::WideOf;

struct Found {
  HWND dialog = nullptr;
  std::wstring texts;  // of its controls, one a line
  HWND ok = nullptr;
};

// The program's error dialog, titled "ｴﾗｰ".
Found FindErrorDialog() {
  Found found;
  EnumWindows(
      [](HWND window, LPARAM param) {
        auto& f = *reinterpret_cast<Found*>(param);
        wchar_t title[64] = {};
        GetWindowTextW(window, title, 64);
        if (!IsWindowVisible(window) || std::wstring(title) != L"\uFF74\uFF97\uFF70") return TRUE;
        f.dialog = window;
        EnumChildWindows(
            window,
            [](HWND control, LPARAM into) {
              auto& controls = *reinterpret_cast<Found*>(into);
              wchar_t text[1024] = {};
              GetWindowTextW(control, text, 1024);
              controls.texts += std::wstring(text) + L"\n";
              if (std::wstring(text) == L"OK") controls.ok = control;
              return TRUE;
            },
            param);
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string WindowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

TEST(StartFailure, ASettingItCannotReadIsToldInTheErrorDialog) {
  testing_support::TempDrives drives;
  const std::string folder = WindowsPath(drives.ExeHostFolder());
  const std::string program = folder + "\\muravelt.exe";
  ASSERT_TRUE(CopyFileW(WideOf(std::string("Z:") + MURAVELT_PROGRAM).c_str(),
                        WideOf(program).c_str(), FALSE));
  testing_support::WriteHostFile(folder + "\\Muravelt.auto", std::string((1 << 20) + 1, ';'));

  testing_support::ProcessResult result;
  std::thread run([&] { result = testing_support::RunProcess({program}); });
  Found shown;
  for (int look = 0; look < 1200 && !shown.ok; ++look) {
    Sleep(50);
    shown = FindErrorDialog();
  }
  if (!shown.ok) {
    // The program waits on a window this test cannot answer.
    run.detach();
    FAIL() << "no error dialog";
  }
  // Posted: the program's thread clicks it, as a user's click would reach it.
  PostMessageW(shown.ok, BM_CLICK, 0, 0);
  run.join();

  EXPECT_NE(shown.texts.find(L"Muravelt.auto \u306F 1 MiB"), std::wstring::npos);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find("Muravelt: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Muravelt.auto は 1 MiB を超えている"), std::string::npos)
      << result.err;
}

}  // namespace
