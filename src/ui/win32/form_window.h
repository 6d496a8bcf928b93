// Base of the six Win32 windows: a top-level window of a given border and
// client size, its child controls by name at their designed places, the
// designed font, placement (centred or designed the first time, then where
// it was last hidden), modal showing and the handlers run under Guard.
//
// Keys: Tab moves through the tab stops in creation order; Enter acts on
// the focused button only; Escape closes nothing. A window keeps its
// focused control while another window is active and gives it the focus
// again when it is activated, as a dialog box does.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/common/form_layout.h"

namespace ui::win32 {

enum class Border {
  Main,      // single fixed border, system menu and minimise box
  Dialog,    // fixed dialog border, close box only
  Sizeable,  // resizable, the usual title-bar buttons
};

enum class Typeface {
  Gothic,   // "ＭＳ ゴシック", the windows' designed font
  PGothic,  // "ＭＳ Ｐゴシック", the system message box's
};

// A font of the given character height in pixels, Shift-JIS.
HFONT NewFont(int height, Typeface face);

class FormWindow {
 public:
  FormWindow(const char* captionCp932, Border border, layout::Size size,
             std::optional<layout::Point> place, int fontHeight, HWND owner,
             Typeface face = Typeface::Gothic);
  virtual ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // The form of a top-level window of the program; nullptr for any other.
  static FormWindow* Of(HWND window);

  HWND Handle() const { return hwnd_; }
  // A control by its name ("Button1"); nullptr when there is none.
  HWND Control(const std::string& name) const;
  // Shown and not closed since; while the application is minimised, its
  // window is hidden nonetheless.
  bool Visible() const { return shown_; }
  // The form that was active last, if any.
  static HWND LastActive() { return lastActive_; }

  // FormShow, then the window on screen.
  void Show();
  // Show, with every other window of the program disabled until this one
  // is hidden again.
  void ShowModal();
  // As the close box: FormClose, then hidden (the main window ends the
  // program).
  void Close();

 protected:
  virtual void FormShow() {}
  // Returns false to keep the window open.
  virtual bool FormClose() { return true; }
  // Messages a window handles itself; nullopt leaves them to the default.
  virtual std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // A child control; outer size when size is the whole window (see
  // Sizeable), client coordinates always.
  HWND AddControl(const std::string& name, const wchar_t* windowClass, const char* textCp932,
                  DWORD style, layout::Rect at, DWORD exStyle = 0, HWND parent = nullptr);
  // A label (see label.h), fitted to its text again whenever a control
  // is added; parent: another control to hold it.
  HWND AddLabel(const std::string& name, const char* textCp932, layout::Rect at,
                HWND parent = nullptr);
  // A read-only field on a coloured background, not a tab stop; style is
  // its own EDIT style beside ES_READONLY.
  HWND AddDisplayField(const std::string& name, layout::Rect at, std::uint32_t background,
                       DWORD style = ES_AUTOHSCROLL);
  HWND AddButton(const std::string& name, const char* textCp932, layout::Rect at,
                 std::function<void()> onClick);
  // A notification of a control (LBN_DBLCLK, CBN_SELCHANGE ...).
  void OnNotify(HWND control, WORD code, std::function<void()> handler);

  // Hides the window, which ends its modal showing.
  void Hide();

  void SetText(HWND control, const std::string& cp932);
  HFONT Font() const { return font_; }
  // Focuses control now when the window is active, else when it next is.
  void FocusControl(HWND control);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // The focused control, if it is one of this window's.
  void RememberFocus();
  void RestoreFocus();

  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  std::optional<layout::Point> place_;
  bool placed_ = false;
  bool shown_ = false;
  static inline HWND lastActive_ = nullptr;
  HWND focus_ = nullptr;
  int nextId_ = 100;
  std::map<std::string, HWND> controls_;
  std::map<int, std::function<void()>> clicks_;
  std::map<std::pair<HWND, WORD>, std::function<void()>> notifications_;
  std::map<HWND, std::pair<std::uint32_t, HBRUSH>> backgrounds_;
  std::vector<std::pair<HWND, layout::Rect>> labels_;  // as designed
};

// Sent to the window in which Escape was pressed; the forms ignore it.
constexpr UINT kEscapePressed = WM_APP + 1;

// Handles one message as the windows expect it: Enter on a focused button
// clicks it, Tab moves the focus, Escape is dropped.
void DispatchOne(MSG& message);
// Runs the message loop until done() is true or the program quits
// (WM_QUIT is then posted again for the outer loop).
void RunMessagesUntil(const std::function<bool()>& done);

// CP932 to UTF-16 and back for the controls' texts.
std::wstring Wide(const std::string& cp932);
std::string Cp932(const std::wstring& wide);
std::string WindowText(HWND window);

}  // namespace ui::win32
