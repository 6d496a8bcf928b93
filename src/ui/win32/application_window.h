// The application window: the program's one button on the task bar,
// titled "Muravelt" with the program's icon. It has no size, so nothing of
// it shows; it owns the main window, and an owned window has no button of
// its own.
//
// Minimising any window of the program minimises the application: its
// windows are hidden until the button restores them. Activating the
// application activates the window of the program that was active last;
// closing it closes the main window.
#pragma once

#include <windows.h>

#include <vector>

namespace ui::win32 {

class ApplicationWindow {
 public:
  ApplicationWindow();
  ~ApplicationWindow();
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  // The window its close closes; set once it exists.
  void SetMainWindow(HWND main) { main_ = main; }

  // Whether window is an application window (of the program's class).
  static bool Is(HWND window);
  // The application window that owns window, directly or through its
  // owners; nullptr for none.
  static HWND Of(HWND window);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Minimise();
  void Restore();
  void ActivateLastActive();

  HWND hwnd_ = nullptr;
  HWND main_ = nullptr;
  std::vector<HWND> hidden_;  // by Minimise, the top one first
};

}  // namespace ui::win32
