// The program's one button on the task bar: the application window,
// titled "Muravelt", owns the main window; minimising and restoring the
// program and closing it go through it.
#include <vector>

#include "ui/win32/muravelt_1.h"
#include "ui/win32/set_target.h"
#include "win32_window_fixture.h"

namespace ui_test {
namespace {

using ui::win32::TForm1;

// The windows of the program that Windows gives a button of their own on
// the task bar: the visible top-level ones without an owner that are no
// tool windows, and those that ask for one.
std::vector<HWND> WindowsWithAButton() {
  std::vector<HWND> windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) -> BOOL {
        const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
        const bool button = (exStyle & WS_EX_APPWINDOW) != 0 ||
                            (!GetWindow(window, GW_OWNER) && (exStyle & WS_EX_TOOLWINDOW) == 0);
        if (IsWindowVisible(window) && button) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

class TaskBarTest : public Win32WindowFixture {
 protected:
  void SetUp() override {
    Win32WindowFixture::SetUp();
    WriteChosenDrive('e');
    OpenForms();
    forms_->Form1->Show();
  }

  HWND Main() const { return forms_->Form1->Handle(); }
  HWND Editor() const { return forms_->Form3->Handle(); }
  HWND Application() const { return GetWindow(Main(), GW_OWNER); }
  void Command(TForm1::MenuItem item) { SendMessageW(Main(), WM_COMMAND, item, 0); }

  void ExpectOneButtonOfTheApplication() {
    const std::vector<HWND> buttons = WindowsWithAButton();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(Text(buttons.front()), "Muravelt");
    EXPECT_EQ(buttons.front(), Application());
  }
};

TEST_F(TaskBarTest, OneButtonTitledMuravelt) {
  {
    SCOPED_TRACE("main window");
    ExpectOneButtonOfTheApplication();
  }
  {
    SCOPED_TRACE("and the editor");
    Command(TForm1::N2);
    ExpectOneButtonOfTheApplication();
  }
  {
    SCOPED_TRACE("and a message");
    AnswerModal([this](FormWindow& form) {
      if (form.Control("OK") == nullptr) return false;
      ExpectOneButtonOfTheApplication();
      Click(Control(form, "OK"));
      return true;
    });
    Command(TForm1::About1);
  }
}

TEST_F(TaskBarTest, MinimisingHidesTheProgramUntilItsButtonRestoresIt) {
  Command(TForm1::N2);
  HWND ok = Control(*forms_->Form3, "Button3");
  SetFocus(ok);
  // The main window's minimise box.
  SendMessageW(Main(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(Application()));
  EXPECT_FALSE(IsWindowVisible(Main()));
  EXPECT_FALSE(IsWindowVisible(Editor()));
  // Its button.
  SendMessageW(Application(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(Application()));
  EXPECT_TRUE(IsWindowVisible(Main()));
  EXPECT_TRUE(IsWindowVisible(Editor()));
  EXPECT_EQ(GetActiveWindow(), Editor());
  EXPECT_EQ(GetFocus(), ok);
}

TEST_F(TaskBarTest, ClosingItsButtonEndsTheProgram) {
  SendMessageW(Application(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(forms_->Form1->Visible());
  MSG quit;
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
}  // namespace ui_test
