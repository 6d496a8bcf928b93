// Whether a medium holds the names of a path: a Linux name may hold what
// no Windows name holds (":", a control character, bytes that are not
// UTF-8), which ext4 keeps as it is and FAT, exFAT and NTFS refuse, or
// worse, keep under another name.
#pragma once

#include "platform/posix/drive_paths.h"
#include "platform/posix/media.h"

namespace platform::posix {

// True when path's names are Windows names, or when the file system of the
// nearest of its folders that exists (where its missing entries would be
// made) holds any name.
bool MediumHoldsNames(const HostPath& path, Media& media);

}  // namespace platform::posix
