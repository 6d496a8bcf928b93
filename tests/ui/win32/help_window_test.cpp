// The Win32 help window: the fixed text in a read-only, scrolling field on
// light yellow, reached through the main menu.
#include "ui/win32/muravelt_1.h"
#include "ui/win32/setumei.h"
#include "win32_window_fixture.h"

namespace ui_test {
namespace {

class HelpWindowTest : public Win32WindowFixture {};

// The help window opens from the main menu's N5 command, and the callback reads its memo before
// closing it.
TEST_F(HelpWindowTest, MenuShowsTheTextReadOnlyOnLightYellow) {
  WriteChosenDrive('e');
  OpenForms();
  forms_->Form1->Show();
  std::string text;
  LONG_PTR style = 0;
  COLORREF background = 0;
  AnswerModal([&](FormWindow& form) {
    // The form is matched by its address, so the callback declines any other modal form.
    if (&form != forms_->Form6.get()) return false;
    HWND memo = Control(form, "Memo1");
    text = Text(memo);
    style = GetWindowLongPtrW(memo, GWL_STYLE);
    HDC dc = GetDC(memo);
    // The test asks for the colours itself with a DC of the memo; the dialog's handler sets the
    // background colour on that DC, and GetBkColor then reads it back.
    SendMessageW(form.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(memo));
    background = GetBkColor(dc);
    ReleaseDC(memo, dc);
    PressCloseBox(form.Handle());
    return true;
  });
  SendMessageW(forms_->Form1->Handle(), WM_COMMAND, ui::win32::TForm1::N5, 0);

  EXPECT_EQ(Text(forms_->Form6->Handle()), "Form6");
  EXPECT_EQ(text.rfind("★★★　　リムーバブルメディアへのバックアップユーティリティ　　★★★\r\n\r\n", 0), 0u);
  EXPECT_NE(text.find("操作手順："), std::string::npos);
  EXPECT_NE(text.find("注意事項："), std::string::npos);
  EXPECT_NE(text.find("以上"), std::string::npos);
  EXPECT_NE(style & ES_READONLY, 0);
  EXPECT_NE(style & ES_MULTILINE, 0);
  EXPECT_NE(style & WS_VSCROLL, 0);
  EXPECT_EQ(style & (ES_AUTOHSCROLL | WS_TABSTOP), 0);
  // A COLORREF is laid out 0x00BBGGRR, so this gives full red, full green and half blue: light
  // yellow.
  EXPECT_EQ(background, 0x80FFFFu);
  EXPECT_FALSE(forms_->Form6->Visible());
}

}  // namespace
}  // namespace ui_test
