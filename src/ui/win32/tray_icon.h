// The tray icon while the windows run (Shell_NotifyIcon), on a hidden
// top-level window of its own, which also hears the system's
// WM_DEVICECHANGE: its menu turns automatic backup on and off, takes the
// medium out, shows the main window and quits; an arriving volume starts
// the backup of a trusted medium; a notice is the icon's balloon.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <memory>

#include "ui/common/tray_flow.h"

namespace ui::win32 {

struct Forms;

class TrayIcon : private flows::TraySide {
 public:
  // The shell's part, replaceable in tests: Shell_NotifyIconW by default.
  using ShellNotify = std::function<BOOL(DWORD message, NOTIFYICONDATAW* data)>;
  using Ejector = std::function<flows::TraySide::Ejected(char letter)>;

  TrayIcon(const Forms& forms, Ejector eject, ShellNotify shell = {});
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  HWND Handle() const { return hwnd_; }

  // The menu's items, as WM_COMMAND ids to Handle().
  enum Item : WORD { AutoBackup = 1, EjectAfterRun, RemoveMedium, ShowMain, Quit };
  // The menu as it pops up now; the caller destroys it.
  HMENU Menu() const;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Command(WORD item);
  void PopUpMenu();
  NOTIFYICONDATAW IconData() const;

  bool Busy() override;
  void RunBackupWindow() override;
  void ShowFolderList() override;
  bool BackupWindowInFront() override;
  const platform::StringList& RunReport() override;
  void Notice(const flows::NoticeText& text) override;
  Ejected Eject(char letter) override;

  const Forms& forms_;
  Ejector eject_;
  ShellNotify shell_;
  HWND hwnd_ = nullptr;
  HICON icon_ = nullptr;
  std::unique_ptr<flows::TrayFlow> flow_;
};

}  // namespace ui::win32
