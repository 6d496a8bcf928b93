/*
 * Reads and writes the two automatic-backup switches as key=value lines in a file in the program's
 * folder.
 */
#include "ui/common/auto_backup_setting.h"

#include "FileSub/FileSub.h"
#include "platform/drive_path.h"
#include "platform/env.h"
#include "platform/string_list.h"

namespace ui::flows {

std::string AutoBackupSettingPath() {
  return platform::drive_path::Join(filesub::ExeFolder(), "Muravelt.auto");
}

AutoBackupSetting LoadAutoBackupSetting() {
  AutoBackupSetting setting;
  const std::string path = AutoBackupSettingPath();
  // A missing file gives both switches off without reading anything.
  if (!platform::Env::Default()->FileExists(path)) return setting;
  platform::StringList file;
  file.LoadFromFile(path);
  std::string key, value;
  for (const std::string& line : file.Lines()) {
    filesub::SplitKeyValue(line, key, value);
    // A later line with the same key overrides an earlier one; any value but "1", such as "yes",
    // counts as off.
    if (key == "AUTO") setting.automatic = value == "1";
    if (key == "EJECT") setting.ejectAfterRun = value == "1";
  }
  return setting;
}

void SaveAutoBackupSetting(const AutoBackupSetting& setting) {
  platform::StringList file;
  // Both keys are always written, each as 0 or 1.
  file.Add(std::string("AUTO=") + (setting.automatic ? '1' : '0'));
  file.Add(std::string("EJECT=") + (setting.ejectAfterRun ? '1' : '0'));
  file.SaveToFile(AutoBackupSettingPath());
}

}  // namespace ui::flows
