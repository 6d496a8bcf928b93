// The end of the program for a file that did not open, in the words of
// _FileOpen; the settings save refuses a file with them too.
#pragma once

#include <string>

namespace filesub {

[[noreturn]] void OpenFailed(const std::string& name, const std::string& mode);

}  // namespace filesub
