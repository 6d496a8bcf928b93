// A label: one line of text shown as it is (no prefix characters, no
// wrapping), in the colours its parent gives a static control, sized so
// that its whole text shows.
//
// Wine's stand-in for the designed font draws the full-width characters a
// pixel wider than the design assumes. A label whose text does not fit
// takes the room it needs to its right and below where no other control of
// its parent lies; where that is not enough, it draws each character at
// most one em wide, the pitch of the designed font.
#pragma once

#include <windows.h>

#include "ui/common/form_layout.h"

namespace ui::win32 {

// The window class, registered at the first call.
const wchar_t* LabelClass();

struct LabelExtent {
  int natural;    // the text's width as the font draws it
  int condensed;  // ... with no character wider than an em
  int height;     // the font's cell
};
LabelExtent MeasureLabel(HWND label);

// Sizes the label, placed at designed, for its text and its parent's other
// controls as they are now.
void FitLabel(HWND label, layout::Rect designed);

}  // namespace ui::win32
