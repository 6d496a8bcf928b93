#include "ui/common/tray_flow.h"

#include "FileSub/FileSub.h"
#include "platform/env.h"
#include "ui/common/run_end.h"

namespace ui::flows {

TrayFlow::TrayFlow(TraySide& side)
    : side_(side), setting_(LoadAutoBackupSetting()), arrivals_(platform::Env::Default()) {
  SetRunEndHook([this](engine::RunOutcome outcome) { RunEnded(outcome); });
}

TrayFlow::~TrayFlow() { SetRunEndHook({}); }

void TrayFlow::SetAutomatic(bool on) {
  AutoBackupSetting changed = setting_;
  changed.automatic = on;
  SaveAutoBackupSetting(changed);
  setting_ = changed;
}

void TrayFlow::SetEjectAfterRun(bool on) {
  AutoBackupSetting changed = setting_;
  changed.ejectAfterRun = on;
  SaveAutoBackupSetting(changed);
  setting_ = changed;
}

void TrayFlow::MountsChanged() {
  // Looked at even while off, so that turning it on later does not take
  // media already in for new ones.
  const std::vector<char> arrived = arrivals_.Look(platform::Env::Default());
  // A medium that comes during a run or a dialog is left to the user: a
  // run never starts inside another.
  if (!setting_.automatic || side_.Busy()) return;
  for (char letter : arrived) {
    automaticRun_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{automaticRun_};
    if (BackupOnArrival(side_, letter) == ArrivalResult::Untrusted)
      side_.Notice(UntrustedNotice(DriveOfLetter(letter)));
  }
}

void TrayFlow::RemoveMedium() { Take(lastRunDrive_.value_or(filesub::BackupDrive.Text())); }

void TrayFlow::Take(const std::string& drive) {
  if (drive.empty()) return;
  const TraySide::Ejected ejected = side_.Eject(drive[0]);
  side_.Notice(EjectNotice(drive, ejected.ok, ejected.reason));
}

void TrayFlow::RunEnded(engine::RunOutcome outcome) {
  const std::string drive = filesub::BackupDrive.Text();
  lastRunDrive_ = drive;
  const bool eject = automaticRun_ && setting_.ejectAfterRun &&
                     outcome != engine::RunOutcome::MediumBusy;
  if (automaticRun_ || !side_.BackupWindowInFront())
    side_.Notice(RunEndNotice(drive, engine::FolderList.Comment, outcome, side_.RunReport()));
  if (eject) Take(drive);
}

}  // namespace ui::flows
