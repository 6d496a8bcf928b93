// The keyboard focus of the Win32 windows: each window gives it back to
// the control that had it when the window becomes active again, after a
// modal window of its own or another program's window.
#include "ui/win32/add_target.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/set_target.h"
#include "win32_window_fixture.h"

namespace ui_test {
namespace {

using ui::win32::TForm1;

class KeyboardFocusTest : public Win32WindowFixture {
 protected:
  void SetUp() override {
    Win32WindowFixture::SetUp();
    WriteChosenDrive('e');
    OpenForms();
    forms_->Form1->Show();
  }

  void Command(TForm1::MenuItem item) { SendMessageW(forms_->Form1->Handle(), WM_COMMAND, item, 0); }

  const FormWindow& Main() const { return *forms_->Form1; }
  const FormWindow& Editor() const { return *forms_->Form3; }
};

TEST_F(KeyboardFocusTest, ComesBackAfterAModalWindow) {
  struct Case {
    const char* name;
    std::function<HWND()> focused;  // prepares the window, gives the control focused
    std::function<void()> showAndAnswer;
  };
  const Case cases[] = {
      {"version message over the main window", [&] { return Control(Main(), "Button2"); },
       [&] {
         AnswerMessage("OK", nullptr);
         Command(TForm1::About1);
       }},
      // "追加" takes the focus as it is clicked.
      {"picker over the editor",
       [&] {
         Command(TForm1::N2);
         return Control(Editor(), "Button1");
       },
       [&] {
         AnswerModal([](FormWindow& form) {
           if (!dynamic_cast<ui::win32::TForm4*>(&form)) return false;
           Click(Control(form, "Button2"));
           return true;
         });
         Click(Control(Editor(), "Button1"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND control = c.focused();
    SetFocus(control);
    c.showAndAnswer();
    EXPECT_EQ(GetFocus(), control);
  }
}

TEST_F(KeyboardFocusTest, ComesBackAfterAnotherProgramsWindow) {
  Command(TForm1::N2);
  for (HWND control : {Control(Editor(), "Button3"), Control(Editor(), "Edit1")}) {
    SetFocus(control);
    SwitchAwayAndBack(Editor().Handle());
    EXPECT_EQ(GetFocus(), control);
  }
  SetFocus(Control(Main(), "Button2"));
  SwitchAwayAndBack(Main().Handle());
  EXPECT_EQ(GetFocus(), Control(Main(), "Button2"));
}

// The window's first tab stop when it has never had a focused control.
TEST_F(KeyboardFocusTest, OpeningWindowsFocusTheirFirstControl) {
  EXPECT_EQ(GetFocus(), Control(Main(), "Button1"));
  Command(TForm1::N2);
  EXPECT_EQ(GetFocus(), Control(Editor(), "ListBox1"));
}

}  // namespace
}  // namespace ui_test
