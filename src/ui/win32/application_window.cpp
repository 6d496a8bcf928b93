/*
 * Creates a zero-size but visible popup window of its own class that stands for the whole program,
 * and takes over its window procedure, keeping the object pointer in GWLP_USERDATA. Its system
 * commands become program-wide actions. Minimise hides every visible window it owns and remembers
 * them; Restore shows them again, bottom first, and reactivates the last active form; Close is
 * sent on to the main window. Activation is handed on to FormWindow::LastActive through a posted
 * message.
 */
#include "ui/win32/application_window.h"

#include <algorithm>

#include "ui/common/form_texts.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

namespace {

constexpr wchar_t kApplicationClass[] = L"MuraveltApplication";
// Posted: the activation is passed on once the application's own is over.
constexpr UINT kActivateLastActive = WM_APP + 2;

void RegisterApplicationClass() {
  // A function-local static, so the class is registered once per process however many
  // ApplicationWindows are made.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Until the constructor swaps the procedure, messages sent during CreateWindowExW go to
    // DefWindowProcW.
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window at creation
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
    wc.lpszClassName = kApplicationClass;
    return RegisterClassExW(&wc) != 0;
  }();
  static_cast<void>(registered);
}

// An activation target must exist, be shown and be enabled; a window disabled under a modal one
// does not qualify.
bool Usable(HWND window) { return window && IsWindowVisible(window) && IsWindowEnabled(window); }

}  // namespace

ApplicationWindow::ApplicationWindow() {
  // The caption, system menu and minimise box give the task bar button its menu with Minimise,
  // Restore and Close, which Handle intercepts.
  RegisterApplicationClass();
  // Visible, for the button, but of no size at the screen's centre.
  hwnd_ = CreateWindowExW(0, kApplicationClass, Wide(texts::kApplicationTitle).c_str(),
                          WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, GetSystemMetrics(SM_CXSCREEN) / 2,
                          GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  // The object pointer is stored before the procedure is swapped, so WindowProc finds it from the
  // first message on.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ApplicationWindow::WindowProc));
  // SW_SHOWNA shows the window without taking activation from anything.
  ShowWindow(hwnd_, SW_SHOWNA);
}

ApplicationWindow::~ApplicationWindow() {
  // Cleared first, so messages sent during DestroyWindow go to DefWindowProcW and not to an object
  // being destroyed.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

bool ApplicationWindow::Is(HWND window) {
  wchar_t name[32];
  // A class name of 32 characters or more is cut short and does not match.
  return GetClassNameW(window, name, 32) > 0 && lstrcmpW(name, kApplicationClass) == 0;
}

HWND ApplicationWindow::Of(HWND window) {
  // Follows the whole owner chain; a dialog owned by the main window, which the application window
  // owns, gives the application window.
  for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
    if (Is(owner)) return owner;
  return nullptr;
}

LRESULT CALLBACK ApplicationWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* application = reinterpret_cast<ApplicationWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Covers messages that arrive before the pointer is set or after it is cleared.
  if (!application) return DefWindowProcW(hwnd, message, wParam, lParam);
  return application->Handle(message, wParam, lParam);
}

LRESULT ApplicationWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by the system, so they are masked off
      // before comparing.
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: Minimise(); return 0;
        case SC_RESTORE: Restore(); return 0;
        case SC_CLOSE:
          if (main_) SendMessageW(main_, WM_CLOSE, 0, 0);
          return 0;
        default: break;
      }
      break;
    case WM_ACTIVATE:
      // While the window is minimised nothing is passed on, because Restore reactivates the
      // windows itself.
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd_)) PostMessageW(hwnd_, kActivateLastActive, 0, 0);
      return 0;
    case kActivateLastActive:
      // Checked again on delivery, since activation may have moved on after the post.
      if (GetActiveWindow() == hwnd_) ActivateLastActive();
      return 0;
    case WM_CLOSE:
      if (main_) SendMessageW(main_, WM_CLOSE, 0, 0);
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void ApplicationWindow::Minimise() {
  // A second Minimise would find every window already hidden and replace the list with an empty
  // one, so it returns early.
  if (IsIconic(hwnd_)) return;
  hidden_.clear();
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM self) -> BOOL {
        auto* application = reinterpret_cast<ApplicationWindow*>(self);
        // Of walks the owner chain, so this collects the program's windows under this application
        // window at any depth.
        if (IsWindowVisible(window) && Of(window) == application->hwnd_)
          application->hidden_.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(this));
  // Hidden without WM_SHOWWINDOW: a modal window goes on being shown.
  for (HWND window : hidden_)
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd_, SW_MINIMIZE);
}

void ApplicationWindow::Restore() {
  // When not minimised, nothing was hidden and there is nothing to restore.
  if (!IsIconic(hwnd_)) return;
  ShowWindow(hwnd_, SW_RESTORE);
  // The bottom one first, each of the others above it.
  for (auto window = hidden_.rbegin(); window != hidden_.rend(); ++window)
    if (IsWindow(*window))
      SetWindowPos(*window, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Windows destroyed while hidden were skipped by the IsWindow check above; the list is emptied
  // for the next Minimise.
  hidden_.clear();
  ActivateLastActive();
}

void ApplicationWindow::ActivateLastActive() {
  HWND target = FormWindow::LastActive();
  // Falls back to the main window, and to nothing if that is not usable either.
  if (!Usable(target)) target = Usable(main_) ? main_ : nullptr;
  if (target) SetActiveWindow(target);
}

}  // namespace ui::win32
