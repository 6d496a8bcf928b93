#include "engine/backup_run.h"

#include "platform/date_time.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace engine {

RunOutcome BackupRun::RunBackup() {
  const char letter = context_.backupDrive.empty() ? '\0' : context_.backupDrive[0];
  // Held to the end of the run, the final flush included.
  const std::unique_ptr<platform::DriveLock> lock = context_.env->LockDrive(letter);
  if (!lock && context_.env->LastError() == platform::kErrDriveLocked)
    return RunOutcome::MediumBusy;

  view_.AddReportLine("");
  view_.AddReportLine(
      "***  Muravelt  " +
      platform::FormatDateTime("yyyy-mm-dd / hh:mm:ss", context_.env->Now()) +
      "  ***");
  if (!context_.folderList.Comment.empty())
    view_.AddReportLine("コメント： " + context_.folderList.Comment);

  walk_.GuardMedium();
  copy_.GuardMedium(walk_);
  // Without the lock another run may have a copy in hand.
  if (lock) walk_.RemoveLeftovers();
  walk_.WalkList(copy_);
  FlushMedium();
  return Outcome();
}

RunOutcome BackupRun::RestoreFolder(const std::string& source,
                                    const std::string& destination) {
  walk_.PassOverLeftovers();
  walk_.WalkFolderInto(source, destination, copy_);
  return Outcome();
}

void BackupRun::FlushMedium() {
  // A flush would reach whatever is there now (on Linux the bare mount
  // point's disk, and succeed): what the run wrote may be lost with it.
  if (walk_.MediumGone()) {
    StopAtEnd(std::string("×") + FolderWalk::kMediumGoneText + " メディアに書き込みきれなかった");
    return;
  }
  const char letter = context_.backupDrive.empty() ? '\0' : context_.backupDrive[0];
  if (context_.env->FlushDrive(letter)) {
    state_.Flushed = true;
    return;
  }
  const int error = context_.env->LastError();
  // Where a volume cannot be flushed, each copy was flushed before its rename.
  if (error == platform::kErrNotSupported) {
    state_.Flushed = true;
    return;
  }
  StopAtEnd("×書込み失敗 (" + platform::SystemErrorText(error) +
            ") メディアに書き込みきれなかった");
}

void BackupRun::StopAtEnd(const std::string& line) {
  // A stop found earlier keeps its own line.
  if (state_.WriteFailed) return;
  view_.AddReportLine(line);
  state_.SomeNotBackedUp = true;
  state_.WriteFailure = line;
  state_.WriteFailed = true;
}

RunOutcome BackupRun::Outcome() const {
  if (state_.WriteFailed) return RunOutcome::WriteFailed;
  return state_.AbortFlag ? RunOutcome::Aborted : RunOutcome::Complete;
}

}  // namespace engine
