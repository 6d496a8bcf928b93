#include "engine/backup_run.h"

#include "platform/date_time.h"

namespace engine {

RunOutcome BackupRun::RunBackup() {
  view_.AddReportLine("");
  view_.AddReportLine(
      "***  Muravelt  " +
      platform::FormatDateTime("yyyy-mm-dd / hh:mm:ss", context_.env->Now()) +
      "  ***");
  if (!context_.folderList.Comment.empty())
    view_.AddReportLine("コメント： " + context_.folderList.Comment);

  walk_.WalkList(copy_);
  return Outcome();
}

RunOutcome BackupRun::RestoreFolder(const std::string& source,
                                    const std::string& destination) {
  walk_.WalkFolderInto(source, destination, copy_);
  return Outcome();
}

RunOutcome BackupRun::Outcome() const {
  if (state_.WriteFailed) return RunOutcome::WriteFailed;
  return state_.AbortFlag ? RunOutcome::Aborted : RunOutcome::Complete;
}

}  // namespace engine
