// Host file names as the program sees them: their CP932 form, their order
// and the Windows wildcard match. Pure functions of the names.
#pragma once

#include <string>
#include <string_view>

namespace platform::posix {

// The CP932 form of a host name: UTF-8, or any bytes but "/" and NUL. Its
// characters as CP932 holds them, but those that take an escape
// (platform/escaped_names.h): a character with no CP932 form that converts
// back to it (U+00E9, U+00A5 which would come back as "\", U+2016 which
// would come back as U+2225 ...), a control character, \ : * ? " < > |,
// U+3013 itself, and every byte that is no part of UTF-8.
void HostNameToCp932(std::string_view name, std::string* out);

// The host name whose CP932 form name is, up to the case of its ASCII
// letters. False when name is no such form: not CP932, a character as it
// is that a form escapes, a marker outside an escape, or an escape that a
// form does not write (of a character CP932 holds, or of bytes that are
// UTF-8).
bool Cp932ToHostName(std::string_view name, std::string* out);

// Whether a Windows file system holds the host name as it is: UTF-8,
// without control characters or \ : * ? " < > | (FAT, exFAT and NTFS as
// Linux mounts them refuse the others, or would make another name of them).
bool IsWindowsName(std::string_view name);

// Listing order of CP932 names: by their folded forms (cp932::FoldCase),
// then bytewise, so that names a Windows medium cannot hold apart are
// neighbours, the one with an upper-case letter where the others have a
// lower-case one first.
bool NameLess(const std::string& a, const std::string& b);
// The same of names already folded: a sort folds each name once.
bool FoldedNameLess(std::string_view foldedA, std::string_view a, std::string_view foldedB,
                    std::string_view b);

// The Windows match of a CP932 name against a pattern of its last path
// component: "*" and "?" stand for characters (not bytes), letters match
// in either case, "*" and "*.*" match every name, "x.*" also matches "x".
bool MatchPattern(std::string_view pattern, std::string_view name);

bool HasWildcard(std::string_view text);

}  // namespace platform::posix
