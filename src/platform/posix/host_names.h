// Host file names as the program sees them: their CP932 form, the '?'
// display form of the names that have none, their order and the Windows
// wildcard match. Pure functions of the names.
#pragma once

#include <string>
#include <string_view>

namespace platform::posix {

// The CP932 form of a UTF-8 host name. False when there is none that maps
// back to the same host name (several characters share one CP932 form:
// U+00A5 and "\", U+2225 and U+2016 ...), or when it holds a byte no
// Windows name may hold (\ / : * ? " < > | or a control character).
bool HostNameToCp932(std::string_view name, std::string* out);

// The display form of a name that has no CP932 form: every character with
// no CP932 form that maps back, and every byte no Windows name may hold,
// becomes '?'.
std::string DisplayName(std::string_view name);

// Listing order of CP932 names: ASCII letters folded to upper case (not the
// second bytes of double-byte characters), then the shorter first, then
// bytewise.
bool NameLess(const std::string& a, const std::string& b);
// The folded form NameLess compares, written over name's bytes: a sort
// folds each name once instead of at every comparison.
void FoldName(char* name, std::size_t size);

// The Windows match of a CP932 name against a pattern of its last path
// component: "*" and "?" stand for characters (not bytes), letters match
// in either case, "*" and "*.*" match every name, "x.*" also matches "x".
bool MatchPattern(std::string_view pattern, std::string_view name);

bool HasWildcard(std::string_view text);

}  // namespace platform::posix
