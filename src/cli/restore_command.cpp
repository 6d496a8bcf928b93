/*
 * Parses the restore arguments, checks the medium folder and the target, then runs either the dry
 * run or a real restore. CheckedTarget refuses a file, a non-empty folder, a target whose parent
 * is missing and a target inside the source. Restore creates the target when needed and hands both
 * folders to engine::BackupRun::RestoreFolder under a TerminalRun. It then turns the outcome into
 * an exit status.
 */
#include "cli/restore_command.h"

#include <string>

#include "cli/backup_command.h"
#include "cli/dry_run.h"
#include "cli/folder_argument.h"
#include "cli/program_context.h"
#include "cli/stored_drive.h"
#include "cli/terminal_run.h"
#include "cli/terminal_text.h"
#include "cli/terminal_view.h"
#include "cli/usage_error.h"
#include "engine/backup_run.h"
#include "engine/run_state.h"
#include "platform/drive_path.h"
#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace cli {

namespace {

namespace drive_path = platform::drive_path;
using platform::Env;

bool IsEmptyFolder(const std::string& folder) {
  const auto listing =
      Env::Default()->FindFirst(drive_path::Join(folder, "*.*"), platform::faAnyFile);
  // With no listing, the folder counts as empty only when the system reports that no entry was
  // found; any other error counts as not empty.
  if (!listing) return Env::Default()->LastError() == platform::kErrFileNotFound;
  platform::FindData entry;
  while (listing->Next(&entry))
    if (entry.Name != "." && entry.Name != "..") return false;
  // A listing cut short does not show the folder empty.
  return listing->Error() == 0;
}

// target or one of its parents is the folder source.
bool LiesIn(const std::string& target, const std::string& source) {
  Env* env = Env::Default();
  platform::FolderId sourceId;
  if (!env->FolderIdentity(source, &sourceId)) return false;
  // Folder identities are compared, not the text of the paths. A missing target has no identity,
  // so its parents decide: for target e:\Data\new and source e:\Data, new is passed over and
  // e:\Data matches.
  for (std::string folder = target; !folder.empty(); folder = drive_path::Parent(folder)) {
    platform::FolderId id;
    if (env->FolderIdentity(folder, &id) && id == sourceId) return true;
  }
  return false;
}

// The target as a drive path without a trailing "\" (but "d:\"), checked
// to be an empty or missing folder outside source. Throws UsageError.
std::string CheckedTarget(const std::string& utf8, const std::string& source,
                          SystemEnv& env) {
  const std::string target(
      drive_path::WithoutTrailingSeparators(ArgumentToDrivePath(utf8, "TARGET", env)));
  const std::string named = "TARGET '" + utf8 + "'";
  // The checks run in this order, so each refusal names the first problem; a missing target passes
  // only when its parent folder exists.
  if (env.FileExists(target)) throw UsageError(named + " is a file, not a folder");
  if (env.DirectoryExists(target)) {
    if (!IsEmptyFolder(target))
      throw UsageError(named +
                       " is not empty: restore copies only into an empty or new "
                       "folder, never over files");
  } else if (!env.DirectoryExists(drive_path::Parent(target))) {
    throw UsageError(named + ": its parent folder does not exist");
  }
  if (LiesIn(target, source))
    throw UsageError(named + " lies inside the folder it would be restored from");
  return target;
}

ExitStatus Restore(const std::string& source, const std::string& target) {
  Env* env = Env::Default();
  // The folder is created only here, after CheckedTarget has accepted the path; a failure gives
  // Fatal with the system's text for the error.
  if (!env->DirectoryExists(target) && !env->CreateDir(target)) {
    PrintError("cannot create " + ToTerminal(target) + ": " +
               ToTerminal(platform::SystemErrorText(env->LastError())));
    return ExitStatus::Fatal;
  }
  const engine::RunContext context = ProgramContext();
  TerminalRun terminal(RunKind::Copies, context.env, target);
  engine::RunState& state = terminal.State();
  TerminalView view(state, terminal.Status());
  engine::RunOutcome outcome = engine::RunOutcome::Complete;
  const bool ranThrough = terminal.Run(
      [&] { outcome = engine::BackupRun(context, state, view).RestoreFolder(source, target); });
  // When Run returns false the result is Fatal, whatever outcome holds.
  if (!ranThrough) return ExitStatus::Fatal;
  return ExitStatusOfRun(outcome, state);
}

}  // namespace

ExitStatus RunRestoreCommand(const std::vector<std::string>& args, SystemEnv& env) {
  bool dryRun = false;
  std::vector<std::string> folders;
  for (const std::string& arg : args) {
    // A second --dry-run, a third folder or any other word starting with "--" is a usage error.
    if (arg == "--dry-run" && !dryRun) {
      dryRun = true;
    } else if (folders.size() < 2 && !arg.starts_with("--")) {
      folders.push_back(arg);
    } else {
      throw UsageError("restore: unexpected argument '" + arg + "'");
    }
  }
  if (folders.size() < 2)
    throw UsageError("missing argument: restore FOLDER-ON-MEDIUM TARGET");
  // The first two characters of this path, such as "e:", name the drive that RequireMedium is
  // asked for when the folder is not found.
  const std::string onMedium = ArgumentToDrivePath(folders[0], "FOLDER-ON-MEDIUM", env);
  // Without its medium no folder of it is there: that is what to say.
  if (!env.DirectoryExists(onMedium) && !RequireMedium(onMedium.substr(0, 2)))
    return ExitStatus::NothingToDo;
  const std::string source(drive_path::WithoutTrailingSeparators(
      FolderArgumentToDrivePath(folders[0], "FOLDER-ON-MEDIUM", env)));
  const std::string target = CheckedTarget(folders[1], source, env);
  return dryRun ? RunRestoreDryRun(source, target) : Restore(source, target);
}

}  // namespace cli
