/*
 * Drives the program's own message loops from inside the test. Eventually puts a step on a thread
 * timer that RunStep fires every 10 ms until the step returns true, so answers to modal windows
 * run inside whatever nested loop shows them. AnswerModal and AnswerMessage build such steps over
 * the thread's visible, enabled forms. Past 20 s, GiveUp ends the whole process, because a test
 * blocked in a modal loop cannot return. Drawn copies a window's client pixels into a Drawing for
 * Ink and Count. TearDown cancels the pending steps before it destroys the forms, the env and the
 * drives.
 */
#include "win32_window_fixture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "ui/win32/message_dialog.h"

namespace ui_test {

namespace {

constexpr UINT kPollMs = 10;
constexpr DWORD kGiveUpMs = 20000;

// Exits instead of failing the test, since the caller may be stuck in a modal loop. The flush
// keeps the message.
[[noreturn]] void GiveUp(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::fflush(stderr);
  ExitProcess(1);
}

struct Pending {
  std::function<bool()> step;
  DWORD started;
};

// Thread timers by id; a step runs with its timer stopped, so that a
// nested loop it opens does not run it again.
std::map<UINT_PTR, Pending>& PendingSteps() {
  static std::map<UINT_PTR, Pending> steps;
  return steps;
}

// Ids no longer in the map, for example after CancelPendingSteps, are ignored.
void CALLBACK RunStep(HWND, UINT, UINT_PTR id, DWORD) {
  auto found = PendingSteps().find(id);
  if (found == PendingSteps().end()) return;
  KillTimer(nullptr, id);
  // The step is moved out and erased before it runs, so its own calls to Eventually, or a nested
  // RunStep, cannot touch it.
  Pending pending = std::move(found->second);
  PendingSteps().erase(found);
  // started is kept across rescheduling, so the limit counts from the first Eventually and not
  // from the last poll.
  if (GetTickCount() - pending.started > kGiveUpMs)
    GiveUp("a window never reached the state the test waits for");
  if (pending.step()) return;
  // A failed step is rescheduled under the new timer id that SetTimer returns.
  const UINT_PTR again = SetTimer(nullptr, 0, kPollMs, &RunStep);
  PendingSteps()[again] = std::move(pending);
}

void CancelPendingSteps() {
  for (const auto& [id, pending] : PendingSteps()) KillTimer(nullptr, id);
  PendingSteps().clear();
}

// Only windows of this thread that are FormWindows and both visible and enabled are offered; any
// other window is skipped.
std::vector<FormWindow*> ShownEnabledForms() {
  std::vector<FormWindow*> forms;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) -> BOOL {
        FormWindow* form = FormWindow::Of(window);
        if (form && IsWindowVisible(window) && IsWindowEnabled(window))
          reinterpret_cast<std::vector<FormWindow*>*>(list)->push_back(form);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&forms));
  return forms;
}

}  // namespace

// Returns at once. The step runs only while some message loop on this thread dispatches WM_TIMER.
void Eventually(std::function<bool()> step) {
  const UINT_PTR id = SetTimer(nullptr, 0, kPollMs, &RunStep);
  PendingSteps()[id] = Pending{std::move(step), GetTickCount()};
}

// Forms are tried in enumeration order, and the first answer returning true ends the polling. If
// none does, they are tried again after 10 ms.
void AnswerModal(std::function<bool(FormWindow&)> answer) {
  Eventually([answer = std::move(answer)] {
    for (FormWindow* form : ShownEnabledForms())
      if (answer(*form)) return true;
    return false;
  });
}

// The title and text are captured before the click closes the dialog.
void AnswerMessage(const std::string& button, Shown* shown) {
  AnswerModal([button, shown](FormWindow& form) {
    if (!dynamic_cast<ui::win32::MessageDialog*>(&form)) return false;
    if (shown) {
      shown->title = Text(form.Handle());
      shown->text = Text(Control(form, "Text"));
    }
    Click(Control(form, button));
    return true;
  });
}

void RunUntil(const std::function<bool()>& done) {
  const DWORD started = GetTickCount();
  ui::win32::RunMessagesUntil([&] {
    // The time limit is checked each time the loop asks whether it is done.
    if (GetTickCount() - started > kGiveUpMs) GiveUp("the program never got where the test waits");
    return done();
  });
}

void Wait(DWORD ms) {
  const DWORD started = GetTickCount();
  bool over = false;
  // The poll's timer wakes the loop.
  Eventually([&] { return over = GetTickCount() - started >= ms; });
  RunUntil([&] { return over; });
}

// A missing control ends the process.
HWND Control(const FormWindow& form, const std::string& name) {
  HWND control = form.Control(name);
  if (!control) GiveUp(("no control " + name).c_str());
  return control;
}

// Sent synchronously: a click that opens a modal window returns only once that window closes.
void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

void PressCloseBox(HWND window) { SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

// Posted so the keys pass through the thread's queue and loop. lParam gives a repeat count of 1;
// on key-up, bit 30 marks the key as previously down and bit 31 marks the release.
void PressKey(HWND window, WPARAM key) {
  PostMessageW(window, WM_KEYDOWN, key, 1);
  PostMessageW(window, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

void SwitchAwayAndBack(HWND window) {
  // A temporary popup takes activation away from window, and gives up if Windows refuses to
  // activate it.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0,
                               200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetForegroundWindow(other);
  if (GetActiveWindow() != other) GiveUp("the other window was not activated");
  SetForegroundWindow(window);
  DestroyWindow(other);
}

std::string Text(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // One extra character holds the terminator. The string is then cut to the count WM_GETTEXT
  // reports copying.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return ui::win32::Cp932(text);
}

int Drawing::Ink(int left, int right) const {
  int ink = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
      const std::uint32_t pixel = At(x, y);
      // A pixel is ink when its channels sum below 384. For example, 0x7F7F7F sums to 381 and
      // counts, while 0x808080 sums to 384 and does not. Columns are clamped to [0, width).
      if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 0x80) ++ink;
    }
  }
  return ink;
}

int Drawing::Count(std::uint32_t colour) const {
  // Needs exact 0xRRGGBB matches, so smoothed glyph edges are not counted.
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

Drawing Drawn(HWND window) {
  // Paints the whole top-level window and its children now, so the screen copy holds the current
  // drawing.
  RedrawWindow(GetAncestor(window, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT client;
  GetClientRect(window, &client);
  Drawing drawing;
  drawing.width = client.right;
  drawing.height = client.bottom;
  drawing.pixels.resize(static_cast<std::size_t>(drawing.width * drawing.height));
  // An empty client area returns before any GDI object is made.
  if (drawing.pixels.empty()) return drawing;
  HDC screen = GetDC(window);
  HDC copy = CreateCompatibleDC(screen);
  // Made compatible with the window's DC, because a fresh memory DC would give a monochrome
  // bitmap.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, drawing.width, drawing.height);
  HGDIOBJ before = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, drawing.width, drawing.height, screen, 0, 0, SRCCOPY);
  // The bitmap is deselected before GetDIBits, which requires that the bitmap not be selected into
  // a DC.
  SelectObject(copy, before);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = drawing.width;
  format.bmiHeader.biHeight = -drawing.height;  // top row first
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  GetDIBits(copy, bitmap, 0, static_cast<UINT>(drawing.height), drawing.pixels.data(), &format,
            DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(window, screen);
  for (std::uint32_t& pixel : drawing.pixels) pixel &= 0xFFFFFF;  // no alpha
  return drawing;
}

void Win32WindowFixture::SetUp() {
  drives_ = std::make_unique<testing_support::TempDrives>();
  // medium_ is the host folder behind drive e:.
  medium_ = drives_->Map('e');
  env_ = std::make_unique<TestEnv>(drives_->env());
}

void Win32WindowFixture::TearDown() {
  // Steps are cancelled first, so none can run against forms being destroyed.
  CancelPendingSteps();
  forms_.reset();
  env_.reset();
  drives_.reset();
}

// Replaces any forms already open.
void Win32WindowFixture::OpenForms() { forms_ = std::make_unique<ui::win32::Forms>(); }

std::string Win32WindowFixture::SettingsFile() const {
  return drives_->ExeHostFolder() + "/muravelt.pm";
}

void Win32WindowFixture::WriteChosenDrive(char letter) const {
  // A string of up to seven bytes after its length byte: "x:" and padding.
  std::string record{'\x02', letter, ':'};
  // For 'e', the record is 02, 'e', ':' and five zero bytes, eight bytes in all.
  record.resize(8, '\0');
  testing_support::WriteHostFile(SettingsFile(), record);
}

}  // namespace ui_test
