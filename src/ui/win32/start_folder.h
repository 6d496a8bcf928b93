// The folder that was current when the program started ("C:\Work", a root
// as "C:\"), its names in their CP932 forms; "C:\" when it is on no drive.
#pragma once

#include <string>

namespace ui::win32 {

std::string StartFolder();

}  // namespace ui::win32
