/*
 * Tells what the medium holds under a file's name: a single listing call on the destination name
 * gives Missing, NameNotHeld, or a copy compared by DOS date-time and size.
 */
#include "engine/copy_on_medium.h"

#include "platform/error_codes.h"

namespace engine {

using platform::FindData;

CopyOnMedium CompareCopy(const FindData& copy, const FindData& entry) {
  return copy.Time == entry.Time && copy.Size == entry.Size ? CopyOnMedium::Same
                                                            : CopyOnMedium::Differs;
}

CopyOnMedium LookUpCopyOnMedium(platform::Env* env, const std::string& destinationFile,
                                const FindData& entry, FindData& found) {
  const auto listing = env->FindFirst(destinationFile, kAllEntriesWithoutDosFlags);
  // An invalid-name error is told apart from a plain miss, because the file system cannot hold
  // that name at all.
  if (!listing && env->LastError() == platform::kErrInvalidName)
    return CopyOnMedium::NameNotHeld;
  // A failed or empty listing counts as Missing; otherwise found keeps the first entry listed.
  if (!listing || !listing->Next(&found)) return CopyOnMedium::Missing;
  return CompareCopy(found, entry);
}

}  // namespace engine
