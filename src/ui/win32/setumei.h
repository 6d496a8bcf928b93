// The help window: the fixed explanatory text. Shown modally.
#pragma once

#include "ui/win32/form_window.h"

namespace ui::win32 {

class TForm6 : public FormWindow {
 public:
  explicit TForm6(HWND owner);

 private:
  HWND Memo1;
};

}  // namespace ui::win32
