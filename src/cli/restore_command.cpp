#include "cli/restore_command.h"

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/backup_command.h"
#include "cli/dry_run.h"
#include "cli/folder_argument.h"
#include "cli/interrupt.h"
#include "cli/process_setup.h"
#include "cli/program_context.h"
#include "cli/status_line.h"
#include "cli/terminal_text.h"
#include "cli/terminal_view.h"
#include "cli/usage_error.h"
#include "engine/backup_run.h"
#include "engine/gauge.h"
#include "engine/run_state.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace cli {

namespace {

using platform::Env;

bool IsDriveRoot(const std::string& path) { return path.size() == 3 && path[2] == '\\'; }

// "d:\Data\" as "d:\Data"; a drive root keeps its "\".
std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

// path without its last component, or "" at a drive root.
std::string ParentOf(const std::string& path) {
  if (IsDriveRoot(path)) return {};
  const std::size_t cut = platform::cp932::LastDelimiter(path, "\\");
  if (cut == std::string::npos) return {};
  return cut == 2 ? path.substr(0, 3) : path.substr(0, cut);
}

bool IsEmptyFolder(const std::string& folder) {
  const std::string pattern = folder + (IsDriveRoot(folder) ? "*.*" : "\\*.*");
  const auto listing = Env::Default()->FindFirst(pattern, platform::faAnyFile);
  if (!listing) return Env::Default()->LastError() == platform::kErrFileNotFound;
  platform::FindData entry;
  while (listing->Next(&entry))
    if (entry.Name != "." && entry.Name != "..") return false;
  return true;
}

// target or one of its parents is the folder source.
bool LiesIn(const std::string& target, const std::string& source) {
  Env* env = Env::Default();
  platform::FolderId sourceId;
  if (!env->FolderIdentity(source, &sourceId)) return false;
  for (std::string folder = target; !folder.empty(); folder = ParentOf(folder)) {
    platform::FolderId id;
    if (env->FolderIdentity(folder, &id) && id == sourceId) return true;
  }
  return false;
}

// The target as a drive path without a trailing "\" (but "d:\"), checked
// to be an empty or missing folder outside source. Throws UsageError.
std::string CheckedTarget(const std::string& utf8, const std::string& source,
                          SystemEnv& env) {
  const std::string target = WithoutTrailingSeparator(ArgumentToDrivePath(utf8, "TARGET", env));
  const std::string named = "TARGET '" + utf8 + "'";
  if (env.FileExists(target)) throw UsageError(named + " is a file, not a folder");
  if (env.DirectoryExists(target)) {
    if (!IsEmptyFolder(target))
      throw UsageError(named +
                       " is not empty: restore copies only into an empty or new "
                       "folder, never over files");
  } else if (!env.DirectoryExists(ParentOf(target))) {
    throw UsageError(named + ": its parent folder does not exist");
  }
  if (LiesIn(target, source))
    throw UsageError(named + " lies inside the folder it would be restored from");
  return target;
}

ExitStatus Restore(const std::string& source, const std::string& target) {
  Env* env = Env::Default();
  if (!env->DirectoryExists(target) && !env->CreateDir(target)) {
    PrintError("cannot create " + ToTerminal(target) + ": " +
               ToTerminal(platform::SystemErrorText(env->LastError())));
    return ExitStatus::Fatal;
  }
  engine::RunState state;
  std::optional<StatusLine> status;
  if (ErrorIsTerminal()) status.emplace(state);
  TerminalView view(state, status ? &*status : nullptr);
  InstallInterruptHandler();
  // A reader of the report that goes away must not stop the copy half-way.
#ifdef SIGPIPE  // Windows has no such signal: the write just fails
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const engine::RunContext context = ProgramContext();
  engine::StartGauge(context.env, target, state, kGaugeCells);

  engine::RunOutcome outcome = engine::RunOutcome::Complete;
  try {
    outcome = engine::BackupRun(context, state, view).RestoreFolder(source, target);
  } catch (const platform::PlatformError& error) {
    status.reset();
    std::fflush(stdout);
    platform::ShowErrorReport(error);
    return ExitStatus::Fatal;
  }
  status.reset();
  std::fflush(stdout);
  return ExitStatusOfRun(outcome, state);
}

}  // namespace

ExitStatus RunRestoreCommand(const std::vector<std::string>& args, SystemEnv& env) {
  bool dryRun = false;
  std::vector<std::string> folders;
  for (const std::string& arg : args) {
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
  const std::string source =
      WithoutTrailingSeparator(FolderArgumentToDrivePath(folders[0], "FOLDER-ON-MEDIUM", env));
  const std::string target = CheckedTarget(folders[1], source, env);
  return dryRun ? RunRestoreDryRun(source, target) : Restore(source, target);
}

}  // namespace cli
