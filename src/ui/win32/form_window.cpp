/*
 * Builds top-level forms from one registered window class and sends each window's messages to the
 * FormWindow that owns it. The constructor stores the object's pointer in GWLP_USERDATA and swaps
 * in WindowProc, which forwards to Handle. Handle first offers each message to the subclass's
 * OnMessage, then runs the click and notification handlers registered by AddButton and OnNotify,
 * the field colours from AddDisplayField, focus keeping and closing. ShowModal disables the
 * thread's other visible windows and runs RunMessagesUntil, whose DispatchOne handles Escape and
 * Enter before the dialog manager sees them. Text is passed in CP932 and converted at each Win32
 * call.
 */
#include "ui/win32/form_window.h"

#include <vector>

#include "platform/win32/wide_text.h"
#include "ui/common/guard.h"
#include "ui/win32/application_window.h"
#include "ui/win32/label.h"

namespace ui::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"MuraveltForm";

DWORD FrameOf(Border border) {
  switch (border) {
    case Border::Main: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case Border::Dialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case Border::Sizeable: return WS_OVERLAPPEDWINDOW;
  }
  return WS_OVERLAPPEDWINDOW;
}

// The form's background is never painted over its controls: a status bar
// moved by a resize would be wiped after it has drawn itself.
DWORD StyleOf(Border border) { return FrameOf(border) | WS_CLIPCHILDREN; }

DWORD ExStyleOf(Border border) { return border == Border::Dialog ? WS_EX_DLGMODALFRAME : 0; }

// The static flag makes every later call return at once, so all forms share the one class.
void RegisterFormClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;  // replaced per window at creation
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour index plus one is the form hbrBackground accepts for a system colour instead
  // of a brush handle.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
  wc.lpszClassName = kFormClass;
  RegisterClassExW(&wc);
  registered = true;
}

// The class name is compared case-insensitively; a longer name is cut to the 16-character buffer
// and so cannot match.
bool IsButton(HWND window) {
  wchar_t name[16];
  return GetClassNameW(window, name, 16) > 0 && lstrcmpiW(name, L"Button") == 0;
}

}  // namespace

// The platform converter is tried first. When it reports failure, Windows converts with code page
// 932 in two calls: the first returns the needed length, the second fills the buffer. Empty input
// gives a length of 0 and so an empty string.
std::wstring Wide(const std::string& cp932) {
  std::wstring wide;
  if (platform::win32::Cp932ToWide(cp932, &wide)) return wide;
  const int n = MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), nullptr, 0);
  wide.assign(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), wide.data(), n);
  return wide;
}

std::string Cp932(const std::wstring& wide) { return platform::win32::WideToCp932Lossy(wide); }

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The string is cut to the count GetWindowTextW actually copied, which can be shorter than the
  // length read before.
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return Cp932(text);
}

HFONT NewFont(int height, Typeface face) {
  const bool fixed = face == Typeface::Gothic;
  // A negative height asks for that character height in pixels rather than the cell height. Gothic
  // picks a fixed-pitch face; any other typeface picks a proportional one.
  return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     (fixed ? FIXED_PITCH : VARIABLE_PITCH) | FF_MODERN,
                     fixed ? L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF"
                           : L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF");
}

FormWindow::FormWindow(const char* captionCp932, Border border, layout::Size size,
                       std::optional<layout::Point> place, int fontHeight, HWND owner,
                       Typeface face)
    : place_(place) {
  RegisterFormClass();
  const DWORD style = StyleOf(border);
  const DWORD exStyle = ExStyleOf(border);
  RECT frame{0, 0, size.width, size.height};
  // For fixed frames, the rectangle is grown so that size becomes the client area; a Sizeable form
  // takes size as its outer size.
  if (border != Border::Sizeable) AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  hwnd_ = CreateWindowExW(exStyle, kFormClass, Wide(captionCp932).c_str(), style, 0, 0,
                          frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  // The pointer is stored before the procedure is swapped, so WindowProc finds the form from its
  // first message. Messages sent during CreateWindowExW went to DefWindowProcW.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormWindow::WindowProc));
  font_ = NewFont(fontHeight, face);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

FormWindow::~FormWindow() {
  // lastActive_ must not keep the handle of a window about to be destroyed.
  if (lastActive_ == hwnd_) lastActive_ = nullptr;
  // With the pointer cleared first, messages sent during DestroyWindow reach DefWindowProcW
  // through WindowProc's null check instead of reaching this object as it is being torn down.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
  for (auto& [control, colour] : backgrounds_) DeleteObject(colour.second);
  DeleteObject(font_);
}

// The class name is checked before GWLP_USERDATA is read, because windows of other classes may use
// that slot for their own data; any other window gives null.
FormWindow* FormWindow::Of(HWND window) {
  wchar_t name[32];
  if (GetClassNameW(window, name, 32) == 0 || lstrcmpW(name, kFormClass) != 0) return nullptr;
  return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HWND FormWindow::Control(const std::string& name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : found->second;
}

HWND FormWindow::AddControl(const std::string& name, const wchar_t* windowClass,
                            const char* textCp932, DWORD style, layout::Rect at, DWORD exStyle,
                            HWND parent) {
  // Each control gets a fresh id, which AddButton uses to find its click handler from WM_COMMAND's
  // LOWORD.
  const int id = nextId_++;
  HWND control = CreateWindowExW(exStyle, windowClass, Wide(textCp932 ? textCp932 : "").c_str(),
                                 WS_CHILD | WS_VISIBLE | style, at.x, at.y, at.width, at.height,
                                 parent ? parent : hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // A second control with the same name replaces the first in the lookup, but the first stays on
  // the form.
  controls_[name] = control;
  // The new control may take room a label had grown into.
  for (const auto& [label, designed] : labels_) FitLabel(label, designed);
  return control;
}

HWND FormWindow::AddLabel(const std::string& name, const char* textCp932, layout::Rect at,
                          HWND parent) {
  HWND label = AddControl(name, LabelClass(), textCp932, 0, at, 0, parent);
  // The designed rectangle, not the fitted one, is kept, so each refit starts again from the
  // layout.
  labels_.emplace_back(label, at);
  FitLabel(label, at);
  return label;
}

HWND FormWindow::AddDisplayField(const std::string& name, layout::Rect at,
                                 std::uint32_t background, DWORD style) {
  HWND field = AddControl(name, L"EDIT", "", style | ES_READONLY, at, WS_EX_CLIENTEDGE);
  // The colour and its brush are kept together: on WM_CTLCOLOREDIT or WM_CTLCOLORSTATIC the colour
  // becomes the text background, and the brush is returned to fill the rest of the field.
  backgrounds_[field] = {background, CreateSolidBrush(background)};
  return field;
}

HWND FormWindow::AddButton(const std::string& name, const char* textCp932, layout::Rect at,
                           std::function<void()> onClick) {
  HWND button = AddControl(name, L"BUTTON", textCp932, WS_TABSTOP | BS_PUSHBUTTON, at);
  clicks_[GetDlgCtrlID(button)] = std::move(onClick);
  return button;
}

void FormWindow::OnNotify(HWND control, WORD code, std::function<void()> handler) {
  // Handlers are keyed by control and notification code; a second handler for the same pair
  // replaces the first.
  notifications_[{control, code}] = std::move(handler);
}

void FormWindow::SetText(HWND control, const std::string& cp932) {
  SetWindowTextW(control, Wide(cp932).c_str());
}

void FormWindow::FocusControl(HWND control) {
  // The control is remembered even while the form is inactive, so the next activation focuses it
  // through RestoreFocus.
  focus_ = control;
  if (GetActiveWindow() == hwnd_) SetFocus(control);
}

void FormWindow::RememberFocus() {
  HWND focus = GetFocus();
  // Only a focus inside this form is recorded; a focus elsewhere leaves focus_ unchanged.
  if (focus && IsChild(hwnd_, focus)) focus_ = focus;
}

void FormWindow::RestoreFocus() {
  HWND target = focus_;
  // When the remembered control is gone, hidden or disabled, the first tab stop is used instead,
  // and the frame itself when there is no tab stop.
  if (!target || !IsChild(hwnd_, target) || !IsWindowVisible(target) || !IsWindowEnabled(target))
    target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
  SetFocus(target ? target : hwnd_);
}

void FormWindow::Show() {
  if (!Guard([this] { FormShow(); })) {
    // The window still appears, as after an error in its show handler.
  }
  // The form is placed only on its first showing; later showings keep it wherever it was moved.
  // Without a given place it is centred on the primary screen: for example, a 400×300 frame on a
  // 1024×768 screen goes to 312, 234.
  if (!placed_) {
    placed_ = true;
    RECT frame;
    GetWindowRect(hwnd_, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const layout::Point at = place_ ? *place_
                                    : layout::Point{(GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                                    (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
    SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Hide clears shown_, which ends ShowModal's message loop.
  shown_ = true;
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
}

void FormWindow::Hide() {
  shown_ = false;
  ShowWindow(hwnd_, SW_HIDE);
}

void FormWindow::ShowModal() {
  // The active window is read before anything is disabled, so it can be given back after the modal
  // form closes.
  HWND active = GetActiveWindow();
  std::vector<HWND> disabled;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) -> BOOL {
        // The application's button stays usable.
        if (IsWindowVisible(window) && IsWindowEnabled(window) && !ApplicationWindow::Is(window))
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&disabled));
  for (HWND window : disabled) {
    // The modal form itself is never disabled.
    if (window == hwnd_) continue;
    // A disabled window loses its focus before it is deactivated.
    if (FormWindow* form = Of(window)) form->RememberFocus();
    EnableWindow(window, FALSE);
  }
  Show();
  // A nested message loop runs until Hide clears shown_, for example through WM_CLOSE when
  // FormClose returns true.
  RunMessagesUntil([this] { return !shown_; });
  // The windows are enabled again before activation moves back, because a disabled window cannot
  // be activated.
  for (HWND window : disabled)
    if (window != hwnd_) EnableWindow(window, TRUE);
  if (active && active != hwnd_ && IsWindowVisible(active)) {
    SetActiveWindow(active);
    // It may have been activated while it was still disabled, and its
    // control refused the focus then.
    if (FormWindow* form = Of(active)) form->RestoreFocus();
  }
}

// The close is sent rather than handled directly, so it goes through Handle's WM_CLOSE and
// FormClose can refuse it.
void FormWindow::Close() { SendMessageW(hwnd_, WM_CLOSE, 0, 0); }

std::optional<LRESULT> FormWindow::OnMessage(UINT, WPARAM, LPARAM) { return std::nullopt; }

LRESULT CALLBACK FormWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages that arrive after the destructor cleared the pointer get default processing.
  if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
  return form->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // A value from OnMessage ends the handling, so a subclass can take over any case below.
  if (std::optional<LRESULT> handled = OnMessage(message, wParam, lParam)) return *handled;
  switch (message) {
    case WM_COMMAND: {
      const auto control = reinterpret_cast<HWND>(lParam);
      const WORD code = HIWORD(wParam);
      // A click with a registered handler is handled here. Other commands, and clicks without a
      // handler, are looked up by control and code.
      if (code == BN_CLICKED) {
        const auto click = clicks_.find(LOWORD(wParam));
        if (click != clicks_.end()) {
          Guard(click->second);
          return 0;
        }
      }
      const auto notification = notifications_.find({control, code});
      // A command with no handler is still answered with 0 rather than passed to default
      // processing.
      if (notification != notifications_.end()) Guard(notification->second);
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      const auto found = backgrounds_.find(reinterpret_cast<HWND>(lParam));
      // Controls without a background entry get the default colours.
      if (found == backgrounds_.end()) break;
      SetBkColor(reinterpret_cast<HDC>(wParam), found->second.first);
      return reinterpret_cast<LRESULT>(found->second.second);
    }
    case WM_ACTIVATE:
      // On deactivation the focused control is recorded, so the next activation can put the focus
      // back on it.
      if (LOWORD(wParam) == WA_INACTIVE) {
        RememberFocus();
        break;
      }
      lastActive_ = hwnd_;
      if (HIWORD(wParam) != 0) break;  // minimised
      RestoreFocus();
      return 0;
    case WM_SETFOCUS:
      // The frame itself never keeps the focus while it has a control.
      RestoreFocus();
      return 0;
    case WM_SYSCOMMAND: {
      // One button on the task bar: the whole application is minimised.
      HWND application = ApplicationWindow::Of(hwnd_);
      // Only minimising is redirected, and only when the form has an application window; other
      // system commands take the default path.
      if ((wParam & 0xFFF0) != SC_MINIMIZE || !application) break;
      SendMessageW(application, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      return 0;
    }
    case WM_CLOSE: {
      // A close whose handler failed leaves the window open.
      bool close = false;
      Guard([&] { close = FormClose(); });
      if (close) Hide();
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void DispatchOne(MSG& message) {
  const bool key = message.message == WM_KEYDOWN || message.message == WM_CHAR;
  // Escape and Enter are handled here before IsDialogMessageW, which would otherwise turn them
  // into IDCANCEL or IDOK commands.
  if (key && message.wParam == VK_ESCAPE) {
    // Only a window that answers Escape of its own (a message box) acts.
    if (message.message == WM_KEYDOWN && message.hwnd)
      SendMessageW(GetAncestor(message.hwnd, GA_ROOT), kEscapePressed, 0, 0);
    // Both WM_KEYDOWN and WM_CHAR of Escape are swallowed, so the focused control never receives
    // them.
    return;
  }
  if (key && message.wParam == VK_RETURN) {
    // Not to the dialog manager, which would send the default button's id:
    // a focused button is clicked, any other control gets the key.
    HWND focus = GetFocus();
    if (focus && IsButton(focus)) {
      if (message.message == WM_KEYDOWN) SendMessageW(focus, BM_CLICK, 0, 0);
      return;
    }
  } else if (HWND top = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
             top && IsDialogMessageW(top, &message)) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void RunMessagesUntil(const std::function<bool()>& done) {
  MSG message;
  // done is checked before each wait, so a condition that is already true returns without taking a
  // message.
  while (!done()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // On WM_QUIT (0) or an error (-1) the quit is posted again so that any outer loop sees it too;
    // for WM_QUIT, message.wParam holds the exit code.
    if (got <= 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchOne(message);
  }
}

}  // namespace ui::win32
