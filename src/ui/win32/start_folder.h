// The folder that was current when the program started ("C:\Work", a root
// as "C:\"), CP932; "C:\" when it has no CP932 form.
#pragma once

#include <string>

namespace ui::win32 {

std::string StartFolder();

}  // namespace ui::win32
