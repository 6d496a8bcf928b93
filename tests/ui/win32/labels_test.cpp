// The labels of the Win32 windows show their whole texts at their
// designed places, in a font a little wider than the designed one.
#include "ui/common/form_layout.h"
#include "ui/win32/add_target.h"
#include "ui/win32/backup_exec.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/set_target.h"
#include "win32_window_fixture.h"

namespace ui_test {
namespace {

namespace lay = ui::layout;

// Gives the control's window rectangle in its parent's client coordinates. MapWindowPoints
// converts the RECT as two POINTs: top-left, then bottom-right.
RECT Placed(HWND control) {
  RECT at;
  GetWindowRect(control, &at);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&at), 2);
  return at;
}

// The pixels of the text drawn whole, in black on white, in the label's font.
int WholeTextPixels(HWND label) {
  // The text is measured by drawing it into a fixed 1024 by 64 bitmap, so any ink beyond those
  // bounds goes uncounted.
  const std::wstring text = ui::win32::Wide(Text(label));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1024, 64);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  // Selects the label's own font so the offscreen text has the same glyphs the label draws.
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  RECT all{0, 0, 1024, 64};
  // White background plus a transparent mode means only glyph pixels turn black.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
  int pixels = 0;
  // Counts only exact black pixels; the gray edge pixels of smoothed glyphs are not counted.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 1024; ++x) pixels += GetPixel(dc, x, y) == RGB(0, 0, 0);
  // The font and bitmap are put back before the bitmap and DC are deleted, because a GDI object
  // must not be deleted while it is selected.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixels;
}

class LabelsTest : public Win32WindowFixture {};

TEST_F(LabelsTest, ShowTheirWholeTextsAtTheirDesignedPlaces) {
  WriteChosenDrive('e');
  OpenForms();
  forms_->Form1->Show();
  forms_->Form3->Show();
  forms_->Form4->Show();
  forms_->Form5->Show();
  // Colours are 0xRRGGBB, the layout Drawing gives once the alpha byte is masked.
  constexpr std::uint32_t kBlack = 0x000000;
  constexpr std::uint32_t kYellow = 0xFFFF00;
  struct Case {
    const FormWindow* form;
    const char* name;
    lay::Rect designed;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {forms_->Form1.get(), "Label1", lay::form1::kLabel1, kBlack},
      {forms_->Form1.get(), "Label2", lay::form1::kLabel2, kYellow},
      {forms_->Form3.get(), "Label1", lay::form3::kLabel1, kBlack},
      {forms_->Form4.get(), "Label1", lay::form4::kLabel1, kBlack},
      {forms_->Form4.get(), "Label2", lay::form4::kLabel2, kBlack},
      {forms_->Form5.get(), "Label1", lay::form5::kLabel1, kBlack},
      {forms_->Form5.get(), "Label2", lay::form5::kLabel2, kBlack},
      {forms_->Form5.get(), "Label3", lay::form5::kLabel3, kBlack},
      {forms_->Form5.get(), "Label4", lay::form5::kLabel4, kBlack},
      {forms_->Form5.get(), "Label5", lay::form5::kLabel5, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.form->Handle()) + " " + c.name);
    HWND label = Control(*c.form, c.name);
    const RECT at = Placed(label);
    // Position must match the design exactly; width and height may only grow, to fit the wider
    // font.
    EXPECT_EQ(at.left, c.designed.x);
    EXPECT_EQ(at.top, c.designed.y);
    EXPECT_GE(at.right - at.left, c.designed.width);
    EXPECT_GE(at.bottom - at.top, c.designed.height);
    // What it grew into was free.
    HWND parent = GetParent(label);
    RECT client;
    GetClientRect(parent, &client);
    // Only the right edge is checked against the client area.
    EXPECT_LE(at.right, client.right);
    // Walks every sibling of the label; any overlap with another control fails the case.
    for (HWND other = GetWindow(parent, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
      const RECT there = Placed(other);
      RECT both;
      if (other != label && IntersectRect(&both, &at, &there))
        ADD_FAILURE() << "covers " << Text(other);
    }
    // The label shows its whole text when it has as many pixels in its text colour as the full
    // text draws offscreen. For the yellow label, the offscreen count is still taken in black.
    EXPECT_EQ(Drawn(label).Count(c.colour), WholeTextPixels(label));
  }
}

}  // namespace
}  // namespace ui_test
