// Listings of the Linux Env: FindFirst of an exact path or of a pattern in
// a folder (see Env::FindFirst).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/env.h"
#include "platform/posix/case_names.h"
#include "platform/posix/drive_paths.h"
#include "platform/posix/error_state.h"
#include "platform/posix/media.h"

namespace platform::posix {

// The entries of pattern that fit mask; nullptr with the error set when
// there are none. An exact path costs an lstat (and a stat for a link); a
// folder costs its reading and a stat per matching name (two for a link).
// Hidden and system cost one getxattr each unless the mask skips them (on
// FAT an open, an ioctl and a close).
// A path that names nothing is looked for again through names (see
// CaseNames::Fit).
std::unique_ptr<Listing> FindEntries(const DriveTable& drives, CaseNames& names,
                                     const std::string& pattern,
                                     std::int32_t mask, Media& media, ErrorState& errors);

}  // namespace platform::posix
