// Whether a trusted medium is backed up as soon as it is inserted, and
// whether it is then taken out: "Muravelt.auto" beside the settings file,
// lines "AUTO=1" and "EJECT=1". No file, or any other value, is off.
// Saved whole (StringList::SaveToFile), so a failed save keeps the last.
#pragma once

#include <string>

namespace ui::flows {

struct AutoBackupSetting {
  bool automatic = false;
  bool ejectAfterRun = false;
};

std::string AutoBackupSettingPath();

// Errors: the file's reads and writes throw the platform's open and
// create errors naming it.
AutoBackupSetting LoadAutoBackupSetting();
void SaveAutoBackupSetting(const AutoBackupSetting& setting);

}  // namespace ui::flows
