// Windows drive paths as the program holds them: CP932, a drive letter,
// ":" and "\" separators, such as "E:\Data\表".
//
// Every split, trim and join of such a path goes through here, so that the
// one rule that matters is kept in one place: the second byte of a
// double-byte character is never a separator, even where it is 0x5C (the
// "\" of 表, ソ, 能). A path is scanned from its start to tell that; its
// last byte alone never tells.
#pragma once

#include <string>
#include <string_view>

namespace platform::drive_path {

// "C:\" for drive letter c (upper case, as the picker shows it).
std::string Root(char letter);

// "C:\" and "C:" alone: a drive and nothing below it.
bool IsRoot(std::string_view path);

// The last byte is a "\" of its own, not the second byte of a character.
bool EndsWithSeparator(std::string_view path);

// path without its trailing "\" (any number); a drive root keeps its own,
// "C:\\" gives "C:\".
std::string_view WithoutTrailingSeparators(std::string_view path);

// Index of the last real "\" of path, npos when there is none.
std::size_t LastSeparator(std::string_view path);

// The last name: what follows the last "\" or ":" (all of path when there
// is neither): "Data" for "C:\Work\Data", "" for "C:\" and "C:\Work\".
std::string_view LastName(std::string_view path);

// The folder part up to and including the last "\" or ":": "C:\Tools\" for
// "C:\Tools\a.exe", "" when there is neither.
std::string_view FolderPart(std::string_view path);

// The folder that holds path: "C:\Work" for "C:\Work\Data", "C:\" for
// "C:\Work" and for "C:Work"; "" for a root or a path without a separator.
// Trailing separators are ignored ("C:\Work\" gives "C:\").
std::string Parent(std::string_view path);

// folder and name with one "\" between them ("C:\" + "a" is "C:\a", "C:"
// + "a" is "C:\a"); into out, reusing its storage.
void JoinInto(std::string& out, std::string_view folder, std::string_view name);
std::string Join(std::string_view folder, std::string_view name);

}  // namespace platform::drive_path
