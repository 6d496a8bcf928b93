// The set-up the Win32 window tests share: private drives with e: as the
// medium, a TestEnv over them and the program's forms; and the user's
// part: modal windows answered from a timer in whatever message loop runs,
// controls driven with the messages that clicks and keys send.
//
// Texts are CP932. A wait that never ends (a window that never shows, a
// dialog nobody answers) ends the test program after 20 seconds.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "temp_drives.h"
#include "ui/win32/form_window.h"
#include "ui/win32/forms.h"
#include "window_test_env.h"

namespace ui_test {

using ui::win32::FormWindow;

// Calls step every 10 ms from the message loop that is running (also a
// nested one: a modal window's, a run's) until it returns true.
void Eventually(std::function<bool()> step);

// Answers the next modal window: waits until a visible, enabled form of
// the program lets answer(form) return true.
void AnswerModal(std::function<bool(FormWindow&)> answer);

// What a message dialog showed.
struct Shown {
  std::string title;
  std::string text;
};

// Answers the next message dialog with its button "OK" or "Cancel" and
// records what it showed into *shown (when given).
void AnswerMessage(const std::string& button, Shown* shown);

// Runs the program's message loop until done() is true.
void RunUntil(const std::function<bool()>& done);
// Runs the program's message loop for about ms milliseconds.
void Wait(DWORD ms);

// A control of a form by name; ends the test program when there is none.
HWND Control(const FormWindow& form, const std::string& name);

// What a user's actions send.
void Click(HWND button);
void PressCloseBox(HWND window);
// A key press posted to window, to go through the program's message loop.
void PressKey(HWND window, WPARAM key);
// Another program's window is activated, then window again.
void SwitchAwayAndBack(HWND window);

// The text of a control or window (WM_GETTEXT).
std::string Text(HWND window);

// The client area of a window as the screen shows it once the pending
// paints of its top-level window are done.
struct Drawing {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // The pixels darker than mid grey in the columns left to right - 1: the
  // strokes of dark text on a light ground.
  int Ink(int left = 0, int right = INT_MAX) const;
  // The pixels of one colour (0x00RRGGBB).
  int Count(std::uint32_t colour) const;
};
Drawing Drawn(HWND window);

class Win32WindowFixture : public ::testing::Test {
 protected:
  // Fresh drives with e: mapped, and the TestEnv installed over them.
  void SetUp() override;
  // Waits still pending, the forms, the Env they use, then the drives.
  void TearDown() override;

  // The program's forms, over the drives.
  void OpenForms();

  // The settings file beside the executable.
  std::string SettingsFile() const;
  // Writes a settings file that names the backup drive letter.
  void WriteChosenDrive(char letter) const;

  std::unique_ptr<testing_support::TempDrives> drives_;
  std::string medium_;  // the host folder of e:
  std::unique_ptr<TestEnv> env_;
  std::unique_ptr<ui::win32::Forms> forms_;
};

}  // namespace ui_test
