// The upper-case form of each UTF-16 code unit as Windows folds file names:
// the table the fold of names (cp932::FoldCase) is built from, once.
//
// Windows' file systems compare names by code unit through an up-case
// table (RtlUpcaseUnicodeChar, NTFS's $UpCase, exFAT's up-case table):
// Unicode's simple upper-case mapping of the pairs that map back, nothing
// beyond U+FFFF, nothing that makes two letters of one (no "ß" as "SS").
// On Windows the table is the system's; on Linux one generated from
// Unicode's case mappings (posix/upper_case_table.inc).
#pragma once

#include <array>

namespace platform {

using UpperCaseTable = std::array<char16_t, 0x10000>;

// Sets table[c] to the upper-case form of c for every code unit c, c itself
// where it has none (surrogates among them).
void FillUpperCase(UpperCaseTable& table);

}  // namespace platform
