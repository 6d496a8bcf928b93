#include "ui/win32/drive_combo_box.h"

#include <shellapi.h>

#include <cctype>

#include "engine/drive_entry_text.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

namespace {

char Lower(char letter) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

// The shell's small icon of the drive's kind.
HICON PictureOf(char letter) {
  const wchar_t root[] = {static_cast<wchar_t>(std::toupper(letter)), L':', L'\\', 0};
  SHFILEINFOW info{};
  if (SHGetFileInfoW(root, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON)) return info.hIcon;
  return nullptr;
}

}  // namespace

DriveComboBox::DriveComboBox(HWND combo, char startDrive, int height)
    : combo_(combo), drive_(Lower(startDrive)) {
  // The box frames its selection field by a margin of its own (Wine's is
  // wider than Windows'): found with a first height, the field then takes
  // what the box's height leaves.
  const auto setField = [this](int field) {
    SendMessageW(combo_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    RECT outer;
    GetWindowRect(combo_, &outer);
    return static_cast<int>(outer.bottom - outer.top) - field;
  };
  const int margin = setField(height);
  setField(height - margin);
  Reload();
}

char DriveComboBox::Drive() const {
  const LRESULT index = SendMessageW(combo_, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return drive_;
  return static_cast<char>(SendMessageW(combo_, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void DriveComboBox::Reload() {
  drive_ = Drive();
  SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
  LRESULT selected = CB_ERR;
  for (const platform::DriveInfo& drive : platform::Env::Default()->Drives()) {
    if (drive.kind == platform::DriveKind::Unknown) continue;
    const std::wstring text = Wide(engine::DriveEntryText(drive));
    const LRESULT index = SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(combo_, CB_SETITEMDATA, static_cast<WPARAM>(index), Lower(drive.letter));
    if (Lower(drive.letter) == drive_) selected = index;
  }
  SendMessageW(combo_, CB_SETCURSEL, selected == CB_ERR ? 0 : static_cast<WPARAM>(selected), 0);
  drive_ = Drive();
}

// The rows of the list; the closed box's field is fitted to the box's
// height once the box is made.
void DriveComboBox::Measure(MEASUREITEMSTRUCT& item) {
  item.itemHeight = item.itemID == static_cast<UINT>(-1) ? 15 : 16;
}

void DriveComboBox::Draw(const DRAWITEMSTRUCT& item) const {
  if (item.itemID == static_cast<UINT>(-1)) return;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const auto letter = static_cast<char>(item.itemData);
  if (HICON icon = PictureOf(letter)) {
    DrawIconEx(item.hDC, item.rcItem.left + 2,
               item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - 16) / 2, icon, 16, 16, 0,
               nullptr, DI_NORMAL);
    DestroyIcon(icon);
  }
  wchar_t text[256] = {};
  SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT textArea = item.rcItem;
  textArea.left += 22;
  DrawTextW(item.hDC, text, -1, &textArea, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace ui::win32
