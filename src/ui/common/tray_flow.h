// What the tray icon does, for every toolkit: the automatic setting, the
// media that arrive, the notice at a run's end and taking a medium out.
// The toolkit's tray draws the menu and hands the system's news in.
#pragma once

#include <optional>
#include <string>

#include "engine/backup_run.h"
#include "engine/media_arrivals.h"
#include "ui/common/arrival_backup.h"
#include "ui/common/auto_backup_setting.h"
#include "ui/common/run_notice_text.h"

namespace ui::flows {

class TraySide : public ArrivalSide {
 public:
  struct Ejected {
    bool ok = false;
    std::string reason;  // CP932
  };
  // True while a modal window is up (a run, a dialog).
  virtual bool Busy() = 0;
  // Whether the backup window is the active window.
  virtual bool BackupWindowInFront() = 0;
  // The report of the run that just ended.
  virtual const platform::StringList& RunReport() = 0;
  virtual void Notice(const NoticeText& text) = 0;
  virtual Ejected Eject(char letter) = 0;
};

class TrayFlow {
 public:
  // Loads the setting and takes the drive table as it is now; from now on
  // hears the end of every run.
  explicit TrayFlow(TraySide& side);
  ~TrayFlow();
  TrayFlow(const TrayFlow&) = delete;
  TrayFlow& operator=(const TrayFlow&) = delete;

  const AutoBackupSetting& Setting() const { return setting_; }
  // Each saves the setting at once.
  void SetAutomatic(bool on);
  void SetEjectAfterRun(bool on);

  // The system said the mounts changed: every medium that arrived is
  // backed up when automatic backup is on, or told why not; none while a
  // modal window (a run, a dialog) is up.
  void MountsChanged();
  // Takes out the medium of the last run, else of BackupDrive.
  void RemoveMedium();

 private:
  void RunEnded(engine::RunOutcome outcome);
  void Take(const std::string& drive);

  TraySide& side_;
  AutoBackupSetting setting_;
  engine::MediaArrivals arrivals_;
  bool automaticRun_ = false;
  std::optional<std::string> lastRunDrive_;
};

}  // namespace ui::flows
