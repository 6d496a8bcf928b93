// Shows one Win32 window filled with a small example and keeps it on
// screen, for scripts/render-windows-win32.sh to photograph:
//   muravelt_render_windows_win32 <window> <rectangle file>
// The window's screen rectangle "x y width height" goes to the file once
// it is drawn. The example lives in C:\muravelt-render; e: is the medium.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "FileSub/FileSub.h"
#include "engine/trusted_lists.h"
#include "platform/dialogs.h"
#include "platform/env.h"
#include "platform/win32/win32_env.h"
#include "ui/win32/add_target.h"
#include "ui/win32/backup_exec.h"
#include "ui/win32/form_window.h"
#include "ui/win32/forms.h"
#include "ui/win32/message_dialog.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/set_back_drv.h"
#include "ui/win32/set_target.h"
#include "ui/win32/setumei.h"

namespace {

const char* rectangleFile = nullptr;

// The example's files carry fixed times, so the pictures stay the same.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const SYSTEMTIME written{2004, 1, 0, 20, 9, 0, 0, 0};
  FILETIME local, utc;
  SystemTimeToFileTime(&written, &local);
  LocalFileTimeToFileTime(&local, &utc);
  SetFileTime(file, nullptr, nullptr, &utc);
  CloseHandle(file);
}

// A tree on c: with fixed times, and its list on the medium e:.
void WriteExample() {
  for (const char* folder : {"C:\\muravelt-render", "C:\\muravelt-render\\Data",
                             "C:\\muravelt-render\\Data\\Sub", "C:\\muravelt-render\\Letters"})
    CreateDirectoryA(folder, nullptr);
  WriteFile("C:\\muravelt-render\\Data\\a.txt", "first");
  WriteFile("C:\\muravelt-render\\Data\\Sub\\b.txt", "second");
  WriteFile("C:\\muravelt-render\\Letters\\letter.txt", "dear");
  WriteFile("e:\\Muravelt.txt",
            "CMT=写真と手紙\r\nDIR=C:\\muravelt-render\\Data\r\nDIR=C:\\muravelt-render\\Letters\r\n");
}

// The rectangle of the window on top once the loop is idle.
void CALLBACK WriteRectangle(HWND, UINT, UINT_PTR id, DWORD) {
  HWND top = GetForegroundWindow();
  if (!ui::win32::FormWindow::Of(top)) top = GetActiveWindow();
  if (!top) return;
  KillTimer(nullptr, id);
  RECT at;
  GetWindowRect(top, &at);
  std::ofstream(rectangleFile) << at.left << ' ' << at.top << ' ' << at.right - at.left << ' '
                               << at.bottom - at.top << '\n';
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: muravelt_render_windows_win32 <window> <rectangle file>\n");
    return 2;
  }
  const std::wstring window = argv[1];
  static std::string file = ui::win32::Cp932(argv[2]);
  rectangleFile = file.c_str();

  platform::Win32EnvOptions options;
  options.clock = [] { return platform::DateTime{2004, 1, 24, 10, 15, 30}; };
  auto env = platform::NewWin32Env(options);
  platform::Env::SetDefault(env.get());
  ui::win32::InstallDialogHooks();
  WriteExample();
  // The main window reads e: as the backup drive at its first showing.
  filesub::SetBackupDrive("e:");
  filesub::SaveDriveSetting();

  // The picker's tree opens at the folder the program starts in.
  if (window == L"form4-picker") SetCurrentDirectoryA("C:\\muravelt-render");
  ui::win32::Forms forms;
  SetTimer(nullptr, 0, 1500, &WriteRectangle);
  // The main window under every other, as in the program.
  forms.Form1->Show();
  if (window == L"form1-main") {
  } else if (window == L"form2-drive") {
    forms.Form2->Show();
  } else if (window == L"form3-editor") {
    forms.Form3->Show();
  } else if (window == L"form4-picker") {
    forms.Form4->Show();
  } else if (window == L"form5-backup") {
    // As after this PC saved the list: the backup runs without a question.
    engine::TrustSavedList(platform::Env::Default(), "e:");
    forms.Form1->Button1Click();
  } else if (window == L"form6-help") {
    forms.Form6->Show();
  } else if (window == L"message-warning") {
    platform::MessageDlg("MO等のメディアの準備はOKですか。？", platform::DialogKind::Warning,
                         platform::DialogButtons::OkCancel);
  } else if (window == L"error-report") {
    ui::win32::ShowErrorReportBox("I/O ｴﾗｰ (21)");
  } else {
    std::fprintf(stderr, "no window %ls\n", window.c_str());
    return 2;
  }
  ui::win32::RunMessagesUntil([] { return false; });
  return 0;
}
