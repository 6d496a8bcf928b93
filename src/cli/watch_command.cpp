#include "cli/watch_command.h"

#include <cstdio>
#include <deque>

#include "FileSub/FileSub.h"
#include "cli/backup_command.h"
#include "cli/interrupt.h"
#include "cli/media_signal.h"
#include "cli/program_context.h"
#include "cli/run_notice_output.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "cli/usage_error.h"
#include "desktop/eject_medium.h"
#include "desktop/run_notice.h"
#include "engine/folder_list.h"
#include "engine/media_arrivals.h"
#include "engine/trusted_lists.h"
#include "platform/dialogs.h"
#include "platform/drive_path.h"
#include "platform/errors.h"

namespace cli {

namespace {

std::string DriveOf(char letter) { return std::string{letter, ':'}; }

// What names the medium in the drive; false when there is none.
bool MediumOf(char letter, platform::FolderId* root) {
  return platform::Env::Default()->FolderIdentity(platform::drive_path::Root(letter), root);
}

desktop::RunEnding EndingOf(const BackupResult& result) {
  if (!result.ranThrough || result.outcome == engine::RunOutcome::WriteFailed)
    return desktop::RunEnding::Stopped;
  return result.outcome == engine::RunOutcome::Aborted ? desktop::RunEnding::Aborted
                                                       : desktop::RunEnding::Complete;
}

// Whether the list of the medium that arrived at letter, now FolderList,
// may run: this PC wrote it or its user approved it.
bool ListMayRun(char letter) {
  const std::string drive = ToTerminal(DriveOf(letter));
  if (!LoadProgramFolderList()) return false;  // a medium without a list: nothing of ours
  if (engine::IsListTrusted(platform::Env::Default(), DriveOf(letter), engine::FolderList))
    return true;
  PrintError("the list of the medium inserted in " + drive +
             " is not trusted, so it was not run; back it up with "
             "muravelt-cli backup (after muravelt-cli drive " + drive +
             "), which trusts it, or trust it with muravelt-cli trust");
  return false;
}

// The medium that arrived at letter, backed up when its list may run;
// *aborted set when a stop signal aborted the run. False when the medium
// went away during its run.
bool BackUpArrival(char letter, bool eject, bool* aborted) {
  filesub::SetBackupDrive(DriveOf(letter));
  // A list without a comment keeps the one before it (LoadFolderList): not
  // that of the medium before this one.
  engine::FolderList = {};
  if (!ListMayRun(letter)) return true;
  PrintError("backing up the medium inserted in " + ToTerminal(DriveOf(letter)) +
             ", its list trusted");
  platform::FolderId medium;
  const bool known = MediumOf(letter, &medium);
  const BackupResult result = RunAndLog();
  if (result.outcome == engine::RunOutcome::MediumBusy) return true;
  // A medium that went after the run's last write to it leaves a run that
  // ended well: it is told all the same, and counts as arriving again.
  platform::FolderId after;
  const bool stayed = known && MediumOf(letter, &after) && after == medium;
  if (!stayed)
    PrintError("the medium in " + ToTerminal(DriveOf(letter)) + " went away during its run");
  if (result.outcome == engine::RunOutcome::Aborted && InterruptRequested()) *aborted = true;

  desktop::RunFigures figures;
  figures.medium = desktop::MediumName(engine::FolderList.Comment, letter);
  desktop::CountReport(result.report, &figures);
  figures.ending = stayed ? EndingOf(result) : desktop::RunEnding::Stopped;
  // The run's end put what it wrote on the medium.
  figures.removable = figures.ending != desktop::RunEnding::Stopped;
  if (eject && figures.ending == desktop::RunEnding::Complete) {
    const desktop::EjectOutcome ejected = desktop::EjectMedium(platform::Env::Default(), letter);
    if (!ejected.ok) {
      PrintError(ToTerminal(ejected.reason));
      figures.removable = false;
    } else if (!ejected.reason.empty()) {
      PrintError(ToTerminal(ejected.reason));
    }
  }
  ShowRunNotice(figures);
  return stayed;
}

}  // namespace

ExitStatus RunWatchCommand(const std::vector<std::string>& args) {
  bool eject = false;
  for (const std::string& arg : args) {
    if (arg != "--eject" || eject) throw UsageError("watch: unexpected argument '" + arg + "'");
    eject = true;
  }
  InstallInterruptHandler();
  platform::Env* env = platform::Env::Default();
  MediaSignal signal;
  engine::MediaArrivals arrivals(env);
  PrintError("watching for media; Ctrl-C ends");
  std::deque<char> waiting;
  bool aborted = false;
  while (!InterruptRequested()) {
    if (waiting.empty()) {
      if (!signal.Wait()) break;
      for (const char letter : arrivals.Look(env)) waiting.push_back(letter);
      continue;
    }
    const char letter = waiting.front();
    waiting.pop_front();
    try {
      // Put back in, it is to be backed up again.
      if (!BackUpArrival(letter, eject, &aborted)) arrivals.Forget(letter);
    } catch (const platform::PlatformError& error) {
      // That medium's turn ends; the others still come.
      platform::ShowErrorReport(error);
    }
  }
  return aborted ? ExitStatus::Aborted : ExitStatus::Complete;
}

}  // namespace cli
