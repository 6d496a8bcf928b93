// Small host files read and written whole: the drive tables and the
// letters of the volumes seen.
#pragma once

#include <string>

namespace platform::posix {

// False when path cannot be read.
bool ReadWholeFile(const std::string& path, std::string* out);

// Replaces path with text in one step (a new file renamed over it); a
// failure leaves the old file as it was.
bool WriteWholeFile(const std::string& path, const std::string& text);

}  // namespace platform::posix
