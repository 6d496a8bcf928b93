// Drive paths as the wide calls take them.
#pragma once

#include <string>

namespace platform::win32 {

// The UTF-16 form of a CP932 drive path, its names' forms taken back
// (wide_names.h). False with the error set: 3 for a path without "X:", 123
// for a name that is no form.
bool WidePath(const std::string& path, std::wstring* out);

// After a failed call on path: a letter that names no drive is "not ready"
// (Windows says "path not found" for it), else the call's own code.
void SetPathError(const std::string& path);

bool DriveExists(char letter);

}  // namespace platform::win32
