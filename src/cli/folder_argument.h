// The folders a command line names, as drive paths.
#pragma once

#include <string>

#include "cli/system_env.h"

namespace cli {

// A drive path such as C:\Photos is taken as it stands; anything else is a
// host path, made absolute and turned into its drive path through the drive
// table. what names the argument in messages ("FOLDER"). Throws UsageError
// when no drive holds it.
std::string ArgumentToDrivePath(const std::string& utf8, const std::string& what,
                                SystemEnv& env);

// The same for a folder that must exist; throws UsageError when it is not a
// folder: the list takes folders only, as the folder picker does.
std::string FolderArgumentToDrivePath(const std::string& utf8,
                                      const std::string& what, SystemEnv& env);

}  // namespace cli
