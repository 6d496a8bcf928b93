// The drive list as an owner-drawn combo box: one entry per drive of the
// platform's table in letter order, its text as engine::DriveEntryText
// gives it, with the shell's picture of its kind.
#pragma once

#include <windows.h>

#include "platform/env.h"

namespace ui::win32 {

class DriveComboBox {
 public:
  // combo: a CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS box;
  // height: the closed box's outer height.
  DriveComboBox(HWND combo, char startDrive, int height);

  // The selected drive letter, always lower case.
  char Drive() const;
  // Reads the drive table again, keeping the selected drive when it is
  // still there.
  void Reload();
  // The parent's WM_DRAWITEM and WM_MEASUREITEM for this box.
  void Draw(const DRAWITEMSTRUCT& item) const;
  static void Measure(MEASUREITEMSTRUCT& item);

 private:
  HWND combo_;
  char drive_;
};

}  // namespace ui::win32
