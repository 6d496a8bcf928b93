/*
 * Shows a FolderTree's entries in an owner-drawn list box and turns the box's selection into the
 * tree's open folder. Each change of folder or drive goes through the tree first, and then
 * ShowEntries rebuilds the rows from tree_.Entries(). Draw reads the same entries by row number,
 * so the box's rows and the tree's entries stay in step only because each change calls
 * ShowEntries.
 */
#include "ui/win32/directory_list_box.h"

#include <algorithm>

#include "ui/common/form_layout.h"
#include "ui/win32/folder_picture.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

namespace {

namespace lay = layout::form4;

}  // namespace

DirectoryListBox::DirectoryListBox(HWND list, const std::string& startFolder)
    : list_(list), tree_(startFolder) {
  // The box is filled at construction, so it shows the starting folder before any change is made.
  ShowEntries();
}

void DirectoryListBox::SetDirectory(const std::string& folder) {
  tree_.SetDirectory(folder);
  ShowEntries();
}

void DirectoryListBox::SetDrive(char letter) {
  // The rows are rebuilt only when the tree reports that the drive changed; a false return leaves
  // the box as it was.
  if (tree_.SetDrive(letter)) ShowEntries();
}

void DirectoryListBox::OpenSelected() {
  const LRESULT row = SendMessageW(list_, LB_GETCURSEL, 0, 0);
  const auto& entries = tree_.Entries();
  // LB_GETCURSEL gives a negative LB_ERR when no row is selected. That case, and a row past the
  // tree's entries, both leave the folder unchanged.
  if (row < 0 || static_cast<std::size_t>(row) >= entries.size()) return;
  // A copy: opening replaces the entries.
  const std::string path = entries[static_cast<std::size_t>(row)].path;
  SetDirectory(path);
}

void DirectoryListBox::ShowEntries() {
  // Redraw is off while the rows are replaced, so the box is not repainted once per added string;
  // the invalidation at the end paints it once.
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  for (const FolderEntry& entry : tree_.Entries())
    SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry.name).c_str()));
  SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(tree_.OpenRow()), 0);
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

void DirectoryListBox::Measure(MEASUREITEMSTRUCT& item) { item.itemHeight = lay::kItemHeight; }

void DirectoryListBox::Draw(const DRAWITEMSTRUCT& item) const {
  const auto& entries = tree_.Entries();
  // itemID is unsigned, so the -1 of an empty box becomes a huge index and draws nothing, like any
  // row past the entries.
  if (item.itemID >= entries.size()) return;
  const FolderEntry& entry = entries[item.itemID];
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
  // The picture starts 2 pixels in, plus one indent step per level; for example, level 2 with a
  // step of 16 starts at left + 34.
  const int left = item.rcItem.left + 2 + entry.level * lay::kIndentStep;
  const int height = item.rcItem.bottom - item.rcItem.top;
  // The picture is centred vertically: a 20-pixel row puts the 16-pixel picture 2 pixels below the
  // row's top.
  DrawFolderPicture(item.hDC, left, item.rcItem.top + (height - kFolderPictureSize) / 2, entry.open);
  // Only the name is highlighted, as the picture stays readable.
  const std::wstring name = Wide(entry.name);
  RECT text = item.rcItem;
  text.left = left + kFolderPictureSize + 4;
  SIZE extent{};
  GetTextExtentPoint32W(item.hDC, name.c_str(), static_cast<int>(name.size()), &extent);
  // The highlight covers the name's width plus 2 pixels and is cut at the row's right edge, so a
  // long name never paints past it.
  text.right = std::min<LONG>(text.left + extent.cx + 2, item.rcItem.right);
  if (selected) FillRect(item.hDC, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT inner = text;
  inner.left += 1;
  DrawTextW(item.hDC, name.c_str(), static_cast<int>(name.size()), &inner,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The focus rectangle frames only the name, matching the highlight.
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &text);
}

}  // namespace ui::win32
