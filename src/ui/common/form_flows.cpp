#include "ui/common/form_flows.h"

#include <exception>

#include "FileSub/FileSub.h"
#include "desktop/copy_workers.h"
#include "engine/backup_run.h"
#include "engine/folder_list.h"
#include "engine/folder_walk.h"
#include "engine/trusted_lists.h"
#include "platform/dialogs.h"
#include "platform/edit_lock.h"
#include "platform/env.h"
#include "platform/errors.h"
#include "ui/common/form_texts.h"
#include "ui/common/run_end.h"
#include "ui/common/trust_question.h"

namespace ui::flows {

namespace {

// A dialog closed without OK chose nothing: the drive in use stays, and at
// a first start no setting is written, so that the next start asks again.
void TakeDrive(MainWindowSide& side, const std::string& storedDrive) {
  const std::optional<std::string> chosen = side.RunDriveDialog(storedDrive);
  if (!chosen) return;
  filesub::SetBackupDrive(*chosen);
  filesub::SaveDriveSetting();
}

void Inform(const std::string& text) {
  platform::MessageDlg(text, platform::DialogKind::Information, platform::DialogButtons::Ok);
}

}  // namespace

engine::RunContext ProgramContext() {
  return {platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList,
          desktop::CopyWorkersForMachine()};
}

bool LoadProgramFolderList() {
  return engine::LoadFolderList(platform::Env::Default(), filesub::BackupDrive.Text(),
                                engine::FolderList);
}

void MainFormCreate() { filesub::SetBackupDrive("C:"); }

void MainFormShow(MainWindowSide& side) {
  if (filesub::LoadDriveSetting() == 0) TakeDrive(side, "");
  side.ShowBackupDrive(filesub::BackupDrive.Text());
}

void DriveCommand(MainWindowSide& side) {
  TakeDrive(side, filesub::BackupDrive.Text());
  side.ShowBackupDrive(filesub::BackupDrive.Text());
}

void BackupCommand(MainWindowSide& side) {
  platform::Env* env = platform::Env::Default();
  engine::FolderListData loaded;
  if (engine::LoadFolderList(env, filesub::BackupDrive.Text(), loaded)) {
    // A list the user turns down never becomes the program's list.
    if (!MayRunList(env, filesub::BackupDrive.Text(), loaded)) return;
    engine::FolderList = std::move(loaded);
    side.RunBackupWindow();
    return;
  }
  platform::Env::Default()->Beep();
  platform::MessageDlg(engine::kNoFolderListMessage, platform::DialogKind::Error,
                       platform::DialogButtons::Ok);
}

void RestoreCommand() { Inform(texts::kRestoreMessage); }

std::string VersionMessage(const char* version) {
  return std::string(texts::kVersionMessageBefore) + version + texts::kVersionMessageAfter;
}

void AboutCommand(const char* version) { Inform(VersionMessage(version)); }

void AddFolder(EditorSide& side) {
  const std::string folder = side.RunPicker();
  if (folder.empty()) return;
  const std::string taken = engine::ListedFolderSharingMirror(engine::FolderList.Lines, folder);
  engine::FolderList.Lines.Add("DIR=" + folder);
  side.AppendShownLine(engine::FolderList.Lines.Lines().back());
  // The list is the user's: the line stays, but a run passes it over.
  if (taken.empty()) return;
  platform::Env::Default()->Beep();
  platform::MessageDlg(
      NameTakenText(taken, engine::MirrorFolderOf(filesub::BackupDrive.Text(), folder)),
      platform::DialogKind::Warning, platform::DialogButtons::Ok);
}

std::string NameTakenText(const std::string& taken, const std::string& mirror) {
  return texts::kNameTakenBefore + taken + texts::kNameTakenMiddle + mirror +
         texts::kNameTakenAfter;
}

void DeleteLine(EditorSide& side, int row) {
  if (row < 0) return;
  engine::FolderList.Lines.Delete(row);
  side.RemoveShownLine(row);
}

void ConfirmAndSave(EditorSide& side) {
  platform::Env::Default()->Beep();
  const platform::DialogResult answer = platform::MessageDlg(
      texts::kSaveQuestion, platform::DialogKind::Warning, platform::DialogButtons::OkCancel);
  if (answer == platform::DialogResult::Ok) {
    // The comment line goes into the list even when the write fails.
    struct ShowAfterwards {
      EditorSide& side;
      ~ShowAfterwards() { side.ShowFolderList(); }
    } refresh{side};
    // Takes turns with muravelt-cli's list edits.
    const platform::EditLock lock(engine::FolderListPath(filesub::BackupDrive.Text()));
    engine::SaveFolderList(filesub::BackupDrive.Text(), engine::FolderList);
    engine::TrustSavedList(platform::Env::Default(), filesub::BackupDrive.Text());
  }
  side.CloseEditor();
}

void RunInWindow(BackupWindowSide& side, engine::RunState& state) {
  side.ShowRunning(true);
  side.ShowStatus(texts::kCopying);
  // The run lets go of its medium before anyone hears it ended.
  const engine::RunOutcome outcome = [&] {
    try {
      engine::BackupRun run(ProgramContext(), state, side);
      return run.RunBackup();
    } catch (const platform::PlatformError&) {
      // What the run reported is logged as it ends, however it ends; a log
      // that fails here is the close's to tell.
      try {
        side.LogReport(state);
      } catch (const platform::PlatformError&) {
      }
      throw;
    }
  }();
  // In the log in the order the runs end, not when the window closes.
  std::exception_ptr logFailure;
  try {
    side.LogReport(state);
  } catch (const platform::PlatformError&) {
    logFailure = std::current_exception();
  }
  const auto tellLogFailure = [&logFailure] {
    if (logFailure) std::rethrow_exception(logFailure);
  };

  if (outcome == engine::RunOutcome::MediumBusy) {
    side.ShowRunning(false);
    TellRunEnd(outcome);
    platform::MessageDlg(texts::kMediumBusyMessage, platform::DialogKind::Error,
                         platform::DialogButtons::Ok);
    tellLogFailure();
    return;
  }

  platform::Env::Default()->Beep();
  side.ShowStatus(texts::kCopyDone);
  side.ShowRunning(false);
  TellRunEnd(outcome);
  if (outcome == engine::RunOutcome::WriteFailed) {
    side.DrawNow();
    platform::MessageDlg(texts::kWriteFailureMessage + state.WriteFailure,
                         platform::DialogKind::Error, platform::DialogButtons::Ok);
  }
  tellLogFailure();
}

std::string SizeText(std::int64_t bytes) { return std::to_string(bytes); }

}  // namespace ui::flows
