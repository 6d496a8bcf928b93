// The names a copy is written under in its destination folder until it is
// complete: "~mvcopy.tmp" of older versions, and a run's own, "~mv" + 8 hex
// digits + ".tmp" (the process's number, then a count). They are short so
// that folder + "\" + one fits wherever a name within the 240-byte limit
// fits. No source entry of such a name (in either case) is backed up, so a
// leftover of a broken copy is never taken for a backup.
#pragma once

#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kCopyTempName = "~mvcopy.tmp";
bool IsCopyTempName(std::string_view name);

// Whether name is exactly one of those as the program writes it (lower
// case): on the medium, a leftover of a copy that a kill or a pulled
// medium broke off, never a backup (see above).
bool IsLeftoverTempName(std::string_view name);

// Whether name is one that copiers of this process write under (it
// carries the process's number): a copy in hand, never a leftover.
bool IsThisProcessTempName(std::string_view name);

// A run's own name, another at each call: two copiers in one folder, from
// two processes or one, never share it.
std::string NewCopyTempName();

}  // namespace engine
