// The drive list as an owner-drawn combo box: one entry per drive of the
// platform's table in letter order, its text as engine::DriveEntryText
// gives it, with the shell's picture of its kind. A tip shows the drive's
// label and place (engine::DriveTipText): that of the entry under the
// pointer in the open list, of the chosen one on the closed box.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/env.h"

namespace ui::win32 {

class DriveComboBox {
 public:
  // combo: a CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS box;
  // height: the closed box's outer height.
  DriveComboBox(HWND combo, char startDrive, int height);

  // The selected drive letter, always lower case.
  char Drive() const;
  // Selects letter when the list has it.
  void SetDrive(char letter);
  // Reads the drive table again, keeping the selected drive when it is
  // still there.
  void Reload();
  // The parent's WM_DEVICECHANGE: a medium that came or went.
  void DeviceChanged(WPARAM event);
  // The parent's WM_DRAWITEM and WM_MEASUREITEM for this box.
  void Draw(const DRAWITEMSTRUCT& item) const;
  static void Measure(MEASUREITEMSTRUCT& item);

 private:
  // Gives tool (the box or its list) the tip of entry index.
  void SetTip(HWND tool, UINT index) const;

  HWND combo_;
  char drive_;
  HWND tip_;
  HWND list_;                      // the box's drop-down list
  std::vector<std::wstring> tips_;  // by entry
};

}  // namespace ui::win32
