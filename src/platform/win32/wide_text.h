// CP932 <-> UTF-16 with Windows' code page 932 tables.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// False when cp932 is not valid CP932 or a character would come back as
// other bytes (the duplicate NEC/IBM codes): such a name could not be found
// again under the bytes it was given as.
bool Cp932ToWide(std::string_view cp932, std::wstring* out);
// False when some character has no CP932 form that converts back to it.
bool WideToCp932(std::wstring_view wide, std::string* out);
// For display: characters without a CP932 form become '?'.
std::string WideToCp932Lossy(std::wstring_view wide);

bool Utf8ToWide(std::string_view utf8, std::wstring* out);
std::string WideToUtf8(std::wstring_view wide);

}  // namespace platform::win32
