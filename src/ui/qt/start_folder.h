// The folder that was current when the program started, as a drive path
// ("C:\Work", a root as "C:\"). Read once by the windows that are created
// at start-up.
#pragma once

#include <string>

namespace ui {

// The process's working folder through the drive table; when no drive
// holds it, the executable's folder; when that fails too, "C:\".
std::string StartFolder();

}  // namespace ui
