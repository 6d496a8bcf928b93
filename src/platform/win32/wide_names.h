// Names and paths of the wide calls in their CP932 forms, the Windows side
// of platform/escaped_names.h. What Windows' code page 932 tables hold and
// give back stays as it is; a character they have no such form for
// (U+00E9, U+00A5, U+301C ...), a character beyond U+FFFF, a lone
// surrogate, a control character, \ : * ? " < > | and U+3013 itself take
// an escape.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// The CP932 form of one name.
std::string WideNameToCp932(std::wstring_view name);
// The CP932 form of a path: its drive's "X:" as it is, each name's form,
// "\" between them (for "\" or "/").
std::string WidePathToCp932(std::wstring_view path);

// The UTF-16 name or path of a CP932 form. False when a character as it is
// does not convert back to the same bytes (Cp932ToWide), or for a marker
// outside an escape or an escape that a form does not write. What Windows
// itself reads in a path (its "\", the drive's ":", the wildcards of a
// pattern) passes as it is.
bool Cp932ToWideName(std::string_view cp932, std::wstring* out);

}  // namespace platform::win32
