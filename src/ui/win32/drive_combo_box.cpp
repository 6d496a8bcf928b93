#include "ui/win32/drive_combo_box.h"

#include <commctrl.h>
#include <dbt.h>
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

// The tool of tip for window tool (the box or its list), owned by the
// box's parent; its text comes later.
TOOLINFOW ToolOf(HWND combo, HWND tool) {
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = GetParent(combo);
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.lpszText = const_cast<wchar_t*>(L"");
  return info;
}

}  // namespace

DriveComboBox::DriveComboBox(HWND combo, char startDrive, int height)
    : combo_(combo),
      drive_(Lower(startDrive)),
      tip_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           GetParent(combo), nullptr, nullptr, nullptr)),
      list_(nullptr) {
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
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  if (GetComboBoxInfo(combo_, &parts)) list_ = parts.hwndList;
  for (HWND tool : {combo_, list_}) {
    if (tool == nullptr) continue;
    TOOLINFOW info = ToolOf(combo_, tool);
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
  Reload();
}

char DriveComboBox::Drive() const {
  const LRESULT index = SendMessageW(combo_, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return drive_;
  return static_cast<char>(SendMessageW(combo_, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void DriveComboBox::SetDrive(char letter) {
  const auto count = SendMessageW(combo_, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessageW(combo_, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) != Lower(letter)) continue;
    SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SetTip(combo_, static_cast<UINT>(i));
    drive_ = Lower(letter);
    return;
  }
}

void DriveComboBox::Reload() {
  drive_ = Drive();
  SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
  tips_.clear();
  LRESULT selected = CB_ERR;
  for (const platform::DriveInfo& drive : platform::Env::Default()->Drives()) {
    if (drive.kind == platform::DriveKind::Unknown) continue;
    const std::wstring text = Wide(engine::DriveEntryText(drive));
    const LRESULT index = SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(combo_, CB_SETITEMDATA, static_cast<WPARAM>(index), Lower(drive.letter));
    tips_.push_back(Wide(engine::DriveTipText(drive)));
    if (Lower(drive.letter) == drive_) selected = index;
  }
  SendMessageW(combo_, CB_SETCURSEL, selected == CB_ERR ? 0 : static_cast<WPARAM>(selected), 0);
  drive_ = Drive();
  const LRESULT now = SendMessageW(combo_, CB_GETCURSEL, 0, 0);
  if (now != CB_ERR) SetTip(combo_, static_cast<UINT>(now));
}

void DriveComboBox::DeviceChanged(WPARAM event) {
  if (event == DBT_DEVICEARRIVAL || event == DBT_DEVICEREMOVECOMPLETE) Reload();
}

void DriveComboBox::SetTip(HWND tool, UINT index) const {
  if (index >= tips_.size()) return;
  TOOLINFOW info = ToolOf(combo_, tool);
  info.lpszText = const_cast<wchar_t*>(tips_[index].c_str());
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

// The rows of the list; the closed box's field is fitted to the box's
// height once the box is made.
void DriveComboBox::Measure(MEASUREITEMSTRUCT& item) {
  item.itemHeight = item.itemID == static_cast<UINT>(-1) ? 15 : 16;
}

void DriveComboBox::Draw(const DRAWITEMSTRUCT& item) const {
  if (item.itemID == static_cast<UINT>(-1)) return;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  // The entry drawn selected is the one under the pointer in the open
  // list, the chosen one on the closed box.
  if ((item.itemState & ODS_COMBOBOXEDIT) != 0) SetTip(combo_, item.itemID);
  else if (selected && list_) SetTip(list_, item.itemID);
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
