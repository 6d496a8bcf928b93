// What the medium holds under the name of a file, as the walk and the
// copier both ask it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/env.h"

namespace engine {

// Hidden and system cost a call per entry and matter only for a copy,
// which reads them from the source then.
inline constexpr std::int32_t kAllEntriesWithoutDosFlags =
    platform::faAnyFile | platform::faSkipDosFlags;

// Nothing, a copy (or folder) of another DOS date-time or size, or its
// copy; or a name its file system cannot hold.
enum class CopyOnMedium { Missing, Differs, Same, NameNotHeld };

// The look-up of destinationFile on the medium, found reused for the
// entry; any thread may ask.
CopyOnMedium LookUpCopyOnMedium(platform::Env* env, const std::string& destinationFile,
                                const platform::FindData& entry, platform::FindData& found);

// Same when copy, as listed on the medium, has entry's DOS date-time and
// size; else Differs.
CopyOnMedium CompareCopy(const platform::FindData& copy, const platform::FindData& entry);

}  // namespace engine
