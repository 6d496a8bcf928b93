/*
 * Builds the drive dialog from an owner-drawn drop-down combo, wrapped by DriveComboBox, and an OK
 * button. Each showing reloads the drive list and moves to the drive OpenOn named, if any. OK
 * records the drive as a letter and ':' and sets Chosen. The dialog passes device changes and
 * owner-draw requests on to the box.
 */
#include "ui/win32/set_back_drv.h"

#include "ui/common/form_texts.h"
#include "ui/win32/start_folder.h"

namespace ui::win32 {

namespace lay = layout::form2;

TForm2::TForm2(HWND owner)
    : FormWindow(texts::kForm2Caption, Border::Dialog, lay::kClient, std::nullopt,
                 lay::kFontHeight, owner) {
  // For a drop-down combo the height given at creation, 200 here, includes the dropped list; the
  // closed field's item height is passed separately to DriveComboBox.
  HWND combo = AddControl("DirBox1", L"COMBOBOX", "",
                          WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                              CBS_HASSTRINGS,
                          {lay::kDirBox1.x, lay::kDirBox1.y, lay::kDirBox1.width, 200});
  DirBox1 = std::make_unique<DriveComboBox>(combo, StartFolder().front(), lay::kDirBox1.height);
  Button1 = AddButton("Button1", texts::kOk, lay::kButton1, [this] { Button1Click(); });
}

void TForm2::FormShow() {
  // Cleared first, so a showing that closes without OK reports no choice.
  chosen_ = false;
  DirBox1->Reload();
  if (!openOn_.empty()) DirBox1->SetDrive(openOn_.front());
  FocusControl(Control("DirBox1"));
}

void TForm2::Button1Click() {
  // Brace initialisation makes a two-character string: the letter Drive returns, then ':'.
  driveText_ = std::string{DirBox1->Drive(), ':'};
  chosen_ = true;
  Close();
}

std::optional<LRESULT> TForm2::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // DirBox1 is tested because these messages can arrive before make_unique in the constructor has
  // stored it.
  if (message == WM_DEVICECHANGE && DirBox1) {
    DirBox1->DeviceChanged(wParam);
    return TRUE;
  }
  // The box asks for its heights while it is being made.
  if (message == WM_MEASUREITEM) {
    // Measure is static, so it answers even while DirBox1 is still null during the combo's
    // creation.
    DriveComboBox::Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    return TRUE;
  }
  if (message == WM_DRAWITEM && DirBox1) {
    DirBox1->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return std::nullopt;
}

}  // namespace ui::win32
