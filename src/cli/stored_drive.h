// BackupDrive as the windowed program starts with it.
#pragma once

#include <string>

namespace cli {

// BackupDrive := "C:", then the settings file over it. False when there is
// no settings file yet.
bool LoadStoredDrive();

// LoadStoredDrive, telling the user how to choose a drive when there is
// none yet: without a choice the run would land on C:.
bool RequireStoredDrive();

// Whether drive ("e:") holds a medium. When it does not, says so on
// standard error in the words every command uses for it: "no medium in
// e: (reason)"; the commands that need the medium then end with
// ExitStatus::NothingToDo.
bool RequireMedium(const std::string& drive);

// RequireStoredDrive, then RequireMedium of that drive.
bool RequireStoredMedium();

}  // namespace cli
