// BackupDrive as the windowed program starts with it.
#pragma once

namespace cli {

// BackupDrive := "C:", then the settings file over it. False when there is
// no settings file yet.
bool LoadStoredDrive();

// LoadStoredDrive, telling the user how to choose a drive when there is
// none yet: without a choice the run would land on C:.
bool RequireStoredDrive();

}  // namespace cli
