// What the walk hands its step, and the step its copier, of the file in
// hand (folder_walk.h, file_copier.h).
#pragma once

#include <string>

#include "platform/env.h"

namespace engine {

// Valid during the call it is handed to.
struct WalkedFile {
  const std::string& source;        // its path, such as "C:\Work\Data\a.txt"
  const std::string& destination;   // its copy's path, such as "e:\Data\a.txt"
  const platform::FindData& entry;  // as listed: no hidden and system bits
  bool mediumHasCopy;               // the medium has a file or folder of its name
};

}  // namespace engine
