// The folder a "list add" names, as the drive path the list keeps.
#pragma once

#include <string>

#include "cli/system_env.h"

namespace cli {

// A drive path such as C:\Photos is taken as it stands (on Windows made
// full as a host path is); anything else is a host path, made absolute and turned into its drive path through the drive
// table. Throws UsageError when no drive holds it or it is not a folder:
// the list takes folders only, as the folder picker does.
std::string FolderArgumentToDrivePath(const std::string& utf8,
                                      SystemEnv& env);

}  // namespace cli
