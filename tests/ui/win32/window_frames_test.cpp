// The six Win32 windows as designed: caption, border, size, place, font,
// every control but the labels (labels_test) and the drive lists
// (startup_test) at its place and size, and the lists' item heights.
#include "ui/common/form_layout.h"
#include "ui/win32/add_target.h"
#include "ui/win32/backup_exec.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/set_back_drv.h"
#include "ui/win32/set_target.h"
#include "ui/win32/setumei.h"
#include "win32_window_fixture.h"

namespace ui_test {
namespace {

namespace lay = ui::layout;

// GetWindowRect gives screen coordinates; MapWindowPoints with a null source treats the RECT as
// its two corner POINTs and moves both into the parent's client coordinates, the frame the
// designed Rects use. A control at screen (110,220) in a parent whose client origin is at screen
// (100,200) comes back with left 10, top 20.
RECT Placed(HWND control) {
  RECT at;
  GetWindowRect(control, &at);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&at), 2);
  return at;
}

// The struct starts zeroed, so a control whose font GetObjectW cannot read reports height 0 and
// face "" and fails the checks below instead of passing on leftover bytes.
LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

class WindowFramesTest : public Win32WindowFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because WriteChosenDrive needs its drives; the settings file is
    // written before OpenForms so it is in place when the forms are created.
    Win32WindowFixture::SetUp();
    WriteChosenDrive('e');
    OpenForms();
    // The main window first, under the others, as in the program.
    forms_->Form1->Show();
  }
};

TEST_F(WindowFramesTest, CaptionsBordersSizesPlacesAndFonts) {
  struct Case {
    FormWindow* form;
    const char* caption;
    // For Form5 the expected size is its outer frame; every other form is checked by its client
    // area.
    lay::Size size;  // client, or outer for the sizeable window
    bool outer;
    const lay::Point* place;  // nullptr: centred on the screen
    int fontHeight;
    bool maximiseBox;
    bool sizeable;
  };
  const Case cases[] = {
      {forms_->Form1.get(), "ＭＯ その他 リムーバブルメディアへの バックアップユーティリティ",
       lay::form1::kClient, false, nullptr, 13, false, false},
      {forms_->Form2.get(), "バックアップメディアの ドライブ番号設定", lay::form2::kClient, false,
       nullptr, 15, false, false},
      {forms_->Form3.get(), "バックアップ対象のフォルダ指定", lay::form3::kClient, false, nullptr,
       15, false, false},
      {forms_->Form4.get(), "バックアップ対象のフォルダ指定", lay::form4::kClient, false,
       &lay::form4::kPlace, 15, false, false},
      {forms_->Form5.get(), "バックアップ処理", lay::form5::kOuter, true, &lay::form5::kPlace, 15,
       true, true},
      {forms_->Form6.get(), "Form6", lay::form6::kClient, false, &lay::form6::kPlace, 13, false,
       false},
  };
  // Read once for all cases; only the cases without a place use them.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // Form1 stays shown from SetUp for every case; each other form is shown here and closed at the
    // end of its own case, so only one of them is open at a time.
    if (c.form != forms_->Form1.get()) c.form->Show();
    HWND window = c.form->Handle();
    EXPECT_EQ(Text(window), c.caption);
    RECT frame, client;
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    // A reference to whichever rectangle the case measures, so the two size checks serve both
    // kinds.
    const RECT& measured = c.outer ? frame : client;
    EXPECT_EQ(measured.right - measured.left, c.size.width);
    EXPECT_EQ(measured.bottom - measured.top, c.size.height);
    if (c.place) {
      EXPECT_EQ(frame.left, c.place->x);
      EXPECT_EQ(frame.top, c.place->y);
    } else {
      // Integer division as in centring: a 1024-pixel screen and a 400-pixel frame expect left
      // (1024 - 400) / 2 = 312.
      EXPECT_EQ(frame.left, (screenWidth - (frame.right - frame.left)) / 2);
      EXPECT_EQ(frame.top, (screenHeight - (frame.bottom - frame.top)) / 2);
    }
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, c.maximiseBox);
    EXPECT_EQ((style & WS_THICKFRAME) != 0, c.sizeable);
    // Each of the six windows must keep its system menu, whatever its other boxes.
    EXPECT_NE(style & WS_SYSMENU, 0);
    // The window's font is its controls' (the panel and the shapes draw
    // no text and keep none).
    for (HWND control = GetWindow(window, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
      if (!SendMessageW(control, WM_GETFONT, 0, 0)) continue;
      const LOGFONTW font = FontOf(control);
      // A negative lfHeight is the character height without internal leading, so a design height
      // of 13 is stored as -13.
      EXPECT_EQ(font.lfHeight, -c.fontHeight);
      EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
      // The face name comes back as UTF-16 and is turned into CP932 to compare with the CP932
      // literal.
      EXPECT_EQ(ui::win32::Cp932(font.lfFaceName), "ＭＳ ゴシック");
    }
    if (c.form != forms_->Form1.get()) c.form->Close();
  }
}

TEST_F(WindowFramesTest, ControlsAtTheirDesignedPlaces) {
  // All five other forms are shown before the table is walked, since its cases reach controls on
  // every form.
  forms_->Form2->Show();
  forms_->Form3->Show();
  forms_->Form4->Show();
  forms_->Form5->Show();
  forms_->Form6->Show();
  struct Case {
    const FormWindow* form;
    const char* name;
    lay::Rect designed;
  };
  const Case cases[] = {
      {forms_->Form1.get(), "Edit1", lay::form1::kEdit1},
      {forms_->Form1.get(), "Button1", lay::form1::kButton1},
      {forms_->Form1.get(), "Button2", lay::form1::kButton2},
      {forms_->Form1.get(), "Panel1", lay::form1::kPanel1},
      {forms_->Form2.get(), "Button1", lay::form2::kButton1},
      {forms_->Form3.get(), "Edit1", lay::form3::kEdit1},
      {forms_->Form3.get(), "ListBox1", lay::form3::kListBox1},
      {forms_->Form3.get(), "Button1", lay::form3::kButton1},
      {forms_->Form3.get(), "Button2", lay::form3::kButton2},
      {forms_->Form3.get(), "Button3", lay::form3::kButton3},
      {forms_->Form3.get(), "Button4", lay::form3::kButton4},
      {forms_->Form4.get(), "DirListBox", lay::form4::kDirListBox},
      {forms_->Form4.get(), "Button1", lay::form4::kButton1},
      {forms_->Form4.get(), "Button2", lay::form4::kButton2},
      {forms_->Form5.get(), "Edit1", lay::form5::kEdit1},
      {forms_->Form5.get(), "Edit2", lay::form5::kEdit2},
      {forms_->Form5.get(), "Edit3", lay::form5::kEdit3},
      {forms_->Form5.get(), "Edit4", lay::form5::kEdit4},
      {forms_->Form5.get(), "Edit5", lay::form5::kEdit5},
      {forms_->Form5.get(), "Shape1", lay::form5::kShape1},
      {forms_->Form5.get(), "ListBox1", lay::form5::kListBox1},
      {forms_->Form5.get(), "Button1", lay::form5::kButton1},
      {forms_->Form5.get(), "Button2", lay::form5::kButton2},
      {forms_->Form5.get(), "StatusBar1",
       {0, lay::form5::kClient.height - lay::form5::kStatusBarHeight, lay::form5::kClient.width,
        lay::form5::kStatusBarHeight}},
      {forms_->Form6.get(), "Memo1", lay::form6::kMemo1},
  };
  for (const Case& c : cases) {
    // Names such as Button1 occur on several forms, so the trace carries the window's caption as
    // well.
    SCOPED_TRACE(Text(c.form->Handle()) + " " + c.name);
    // Control ends the test program when a name is missing, rather than passing a null HWND on.
    HWND control = Control(*c.form, c.name);
    const RECT at = Placed(control);
    EXPECT_EQ(at.left, c.designed.x);
    EXPECT_EQ(at.top, c.designed.y);
    EXPECT_EQ(at.right - at.left, c.designed.width);
    EXPECT_EQ(at.bottom - at.top, c.designed.height);
  }
  // Item heights are not part of a control's Rect, so each list box is asked for its own with
  // LB_GETITEMHEIGHT.
  EXPECT_EQ(SendMessageW(Control(*forms_->Form3, "ListBox1"), LB_GETITEMHEIGHT, 0, 0),
            lay::form3::kItemHeight);
  EXPECT_EQ(SendMessageW(Control(*forms_->Form4, "DirListBox"), LB_GETITEMHEIGHT, 0, 0),
            lay::form4::kItemHeight);
  EXPECT_EQ(SendMessageW(Control(*forms_->Form5, "ListBox1"), LB_GETITEMHEIGHT, 0, 0),
            lay::form5::kItemHeight);
}

}  // namespace
}  // namespace ui_test
