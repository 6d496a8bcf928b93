// The text of a drive in the drive lists of both front ends.
#pragma once

#include <string>

#include "platform/env.h"

namespace engine {

// The letter in lower case and ":", then for fixed, CD-ROM and RAM drives
// the volume label in lower case in square brackets (brackets even for an
// empty label), for network drives a blank and the network name; a
// removable drive shows the letter alone. CP932, like the label.
//   {'E', Fixed, "DATA"} -> "e: [data]"
std::string DriveEntryText(const platform::DriveInfo& drive);

// What tells one medium from another, for the tip of an entry and the
// drive table of muravelt-cli: the label, when there is one, and where the
// system shows the drive. CP932.
//   {'e', Removable, "STICK", "", "/media/me/STICK"} -> "STICK  /media/me/STICK"
std::string DriveTipText(const platform::DriveInfo& drive);

}  // namespace engine
