// What the windows' handlers do, for every toolkit: each flow asks the
// window it runs in for the toolkit's part (showing a window modally,
// drawing a field) through a small interface of that window.
#pragma once

#include <optional>
#include <string>

#include "engine/run_context.h"
#include "engine/run_state.h"
#include "engine/run_view.h"

namespace ui::flows {

// What the windows hand the engine: the program's Env, BackupDrive and
// FolderList.
engine::RunContext ProgramContext();
// FolderList from the list file of BackupDrive's medium; false when it has
// none (engine::LoadFolderList).
bool LoadProgramFolderList();

// --- main window

class MainWindowSide {
 public:
  virtual ~MainWindowSide() = default;
  // Shows the drive dialog modally, its list open on the drive of
  // storedDrive when there is one (such as "e:"; empty at a first start),
  // else where it was; its DriveText once it has closed with OK, nothing
  // when it was closed any other way.
  virtual std::optional<std::string> RunDriveDialog(const std::string& storedDrive) = 0;
  virtual void ShowBackupDrive(const std::string& driveCp932) = 0;
  // Shows the freshly loaded FolderList in the editor and the backup
  // window modally.
  virtual void RunBackupWindow() = 0;
};

// FormCreate: BackupDrive "C:".
void MainFormCreate();
// FormShow: a first start (no settings file) asks for the drive and
// stores it when the dialog closes with OK; then the drive is shown.
void MainFormShow(MainWindowSide& side);
// N1Click: the dialog, open on the stored drive, so that OK at once keeps
// it; its drive is taken and stored when it closes with OK.
void DriveCommand(MainWindowSide& side);
// Button1Click and N3Click: the backup window over the medium's list once
// it is trusted or the user approves it (trust_question.h), or a
// beep and the error message when it has none.
void BackupCommand(MainWindowSide& side);
// N4Click and About1Click.
void RestoreCommand();
void AboutCommand(const char* version);
// The version message's text (CP932).
std::string VersionMessage(const char* version);

// --- folder list editor

class EditorSide {
 public:
  virtual ~EditorSide() = default;
  // Shows the folder picker modally; its SelectedDir once it has closed.
  virtual std::string RunPicker() = 0;
  // Draws FolderList's lines and comment again.
  virtual void ShowFolderList() = 0;
  virtual void AppendShownLine(const std::string& lineCp932) = 0;
  virtual void RemoveShownLine(int row) = 0;
  virtual void CloseEditor() = 0;
};

// Button1Click: "DIR=" + the picked folder appended, when one was picked;
// a warning when a listed folder already has its last name.
void AddFolder(EditorSide& side);
// That warning: taken, the listed folder; mirror, the medium's folder both
// would go to.
std::string NameTakenText(const std::string& taken, const std::string& mirror);
// Button2Click: the selected line (row, -1 for none) deleted.
void DeleteLine(EditorSide& side, int row);
// Button3Click: a beep, the question, the list saved on OK, the editor
// closed. A failed save leaves it open (the error leaves this flow).
void ConfirmAndSave(EditorSide& side);

// --- backup window

class BackupWindowSide : public engine::RunView {
 public:
  // "Close" disabled and "中断" enabled while running, the other way round
  // afterwards.
  virtual void ShowRunning(bool running) = 0;
  virtual void ShowStatus(const char* textCp932) = 0;
  // Draws at once what the run reported last.
  virtual void DrawNow() = 0;
  // Appends the window's report to the run log (engine::WriteRunLog), once
  // per showing: a second call after one that succeeded adds nothing.
  virtual void LogReport(engine::RunStatus& state) = 0;
};

// Timer1Timer after the timer is stopped: the run with its status texts,
// button states and end beep; a copy that could not be written whole is
// told afterwards. The run's report goes to the run log as the run ends,
// before anyone hears of its end; a log that could not be written is told
// last (engine::RunLogError), and the window's close tries it again. A
// platform error ends it where it is raised, the report logged first.
void RunInWindow(BackupWindowSide& side, engine::RunState& state);

// A byte count as the size fields show it.
std::string SizeText(std::int64_t bytes);

}  // namespace ui::flows
