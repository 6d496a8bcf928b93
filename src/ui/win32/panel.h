// A panel with a lowered bevel on grey, whose labels show yellow text.
#pragma once

#include <windows.h>

namespace ui::win32 {

extern const wchar_t kPanelClass[];

// Registers the panel's window class; call once before the first panel.
void RegisterPanelClass();

}  // namespace ui::win32
