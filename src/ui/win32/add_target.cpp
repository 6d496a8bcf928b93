/*
 * Builds the Win32 folder picker from a raw LISTBOX and COMBOBOX, each wrapped by an owner-draw
 * helper that the form feeds with WM_MEASUREITEM and WM_DRAWITEM. A drive change points the folder
 * tree at the new drive. OK copies the tree's folder into selectedDir_ and Cancel clears it; both
 * then close. Enter and double-click open the selected folder inside the tree.
 */
#include "ui/win32/add_target.h"

#include "ui/common/form_texts.h"
#include "ui/common/guard.h"
#include "ui/win32/start_folder.h"

namespace ui::win32 {

namespace lay = layout::form4;

// Created in tab order: the tree, "OK", "Cancel", the drive list.
TForm4::TForm4(HWND owner)
    : FormWindow(texts::kForm3Caption, Border::Dialog, lay::kClient, lay::kPlace,
                 lay::kFontHeight, owner) {
  // Computed once, so the tree starts at this folder and the combo box at its drive letter.
  const std::string startFolder = StartFolder();
  AddLabel("Label1", texts::kForm4Label1, lay::kLabel1);
  AddLabel("Label2", texts::kForm4Label2, lay::kLabel2);
  // LBS_WANTKEYBOARDINPUT makes the box send WM_VKEYTOITEM, which OnMessage uses to open a folder
  // on Enter.
  HWND tree = AddControl("DirListBox", L"LISTBOX", "",
                         WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                             LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | LBS_NOINTEGRALHEIGHT,
                         lay::kDirListBox, WS_EX_CLIENTEDGE);
  DirListBox = std::make_unique<DirectoryListBox>(tree, startFolder);
  OnNotify(tree, LBN_DBLCLK, [this] { DirListBox->OpenSelected(); });
  AddButton("Button1", texts::kOk, lay::kButton1, [this] { Button1Click(); });
  AddButton("Button2", texts::kCancel, lay::kButton2, [this] { Button2Click(); });
  // For a combo box the window height includes the dropped-down list, so 200 sizes that list; the
  // field's own height goes to DriveComboBox.
  HWND combo = AddControl("DirCombo", L"COMBOBOX", "",
                          WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                              CBS_HASSTRINGS,
                          {lay::kDirCombo.x, lay::kDirCombo.y, lay::kDirCombo.width, 200});
  DirCombo = std::make_unique<DriveComboBox>(combo, startFolder.front(), lay::kDirCombo.height);
  OnNotify(combo, CBN_SELCHANGE, [this] { DirComboChange(); });
}

void TForm4::FormShow() {
  DirCombo->Reload();
  FocusControl(Control("DirListBox"));
  // Runs after the reload, so the tree follows whatever drive the reloaded list now shows.
  DirListBox->SetDrive(DirCombo->Drive());
}

void TForm4::DirComboChange() { DirListBox->SetDrive(DirCombo->Drive()); }

void TForm4::Button1Click() {
  selectedDir_ = DirListBox->Directory();
  Close();
}

void TForm4::Button2Click() {
  selectedDir_.clear();
  Close();
}

std::optional<LRESULT> TForm4::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Both boxes ask for their heights while they are being made.
    case WM_MEASUREITEM: {
      // These messages arrive during control creation, before DirListBox and DirCombo are
      // assigned, so the static Measure functions are used.
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item.CtlType == ODT_LISTBOX)
        DirectoryListBox::Measure(item);
      else
        DriveComboBox::Measure(item);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // The null checks cover draws that come before the wrappers exist.
      if (item.CtlType == ODT_LISTBOX && DirListBox) DirListBox->Draw(item);
      if (item.CtlType == ODT_COMBOBOX && DirCombo) DirCombo->Draw(item);
      return TRUE;
    }
    case WM_DEVICECHANGE:
      // Forwarded so the drive list can follow drives arriving or leaving.
      if (DirCombo) DirCombo->DeviceChanged(wParam);
      return TRUE;
    case WM_VKEYTOITEM:
      // For any other key, -1 asks the list box for its default action; -2 tells it the key was
      // fully handled.
      if (LOWORD(wParam) != VK_RETURN) return -1;
      Guard([this] { DirListBox->OpenSelected(); });
      return -2;
    default: return std::nullopt;
  }
}

}  // namespace ui::win32
