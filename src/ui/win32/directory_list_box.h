// The folder tree list as an owner-drawn list box: each entry indented by
// its level, with the picture of an open or a closed folder. A double-click
// or Enter on an entry opens it.
#pragma once

#include <windows.h>

#include <string>

#include "ui/common/folder_tree.h"

namespace ui::win32 {

class DirectoryListBox {
 public:
  // list: an LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
  // LBS_WANTKEYBOARDINPUT box; its parent routes LBN_DBLCLK, WM_VKEYTOITEM
  // and WM_DRAWITEM here.
  DirectoryListBox(HWND list, const std::string& startFolder);
  DirectoryListBox(const DirectoryListBox&) = delete;
  DirectoryListBox& operator=(const DirectoryListBox&) = delete;

  // The open folder, such as "C:\Work" (a root as "C:\").
  const std::string& Directory() const { return tree_.Directory(); }
  // As FolderTree's: throw EInOutError when the drive is not ready.
  void SetDirectory(const std::string& folder);
  void SetDrive(char letter);
  // Opens the selected entry.
  void OpenSelected();

  void Draw(const DRAWITEMSTRUCT& item) const;
  static void Measure(MEASUREITEMSTRUCT& item);

 private:
  void ShowEntries();

  HWND list_;
  FolderTree tree_;
};

}  // namespace ui::win32
