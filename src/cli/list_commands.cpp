/*
 * Runs the list command. With no argument, it prints the medium's comment, its trust line and the
 * numbered lines, with a remark after any folder line a run could not take. add, remove and
 * comment first check their arguments and the stored medium. They then take the edit lock and load
 * the list into the shared FolderList. After one edit it is saved and marked as trusted by this
 * PC. Argument checks that need no medium, such as add's folder, come before RequireStoredMedium,
 * so a usage error is reported even without a medium.
 */
#include "cli/list_commands.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "FileSub/FileSub.h"
#include "cli/folder_argument.h"
#include "cli/program_context.h"
#include "cli/stored_drive.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "cli/trust_commands.h"
#include "cli/usage_error.h"
#include "engine/folder_list.h"
#include "engine/folder_walk.h"
#include "engine/trusted_lists.h"
#include "platform/edit_lock.h"
#include "platform/env.h"

namespace cli {

namespace {

using engine::FolderList;

// args[0] is the action, so count more arguments make count + 1 in all. "list add" alone is
// missing one, and "list add A B" has one too many.
void RequireArguments(const std::vector<std::string>& args, std::size_t count,
                      const std::string& usage) {
  if (args.size() < count + 1) throw UsageError("missing argument: " + usage);
  if (args.size() > count + 1)
    throw UsageError(args[0] + ": unexpected argument '" + args[count + 1] + "'");
}

// Tells a drive path by its first three bytes: an ASCII letter, a colon and a backslash.
bool IsDrivePath(const std::string& cp932) {
  return cp932.size() >= 3 && static_cast<unsigned char>(cp932[0]) < 0x80 &&
         std::isalpha(static_cast<unsigned char>(cp932[0])) && cp932[1] == ':' &&
         cp932[2] == '\\';
}

// Said after line number: a folder line that a run cannot take for a
// folder of this PC (edited by hand, or on another system), with what to
// do about it; else "".
std::string FolderLineRemark(const std::string& line, int number, SystemEnv& env) {
  std::string key;
  std::string folder;
  filesub::SplitKeyValue(line, key, folder);
  // Lines that are not DIR lines, and DIR lines that hold a drive path, get no remark.
  if (key != "DIR" || IsDrivePath(folder)) return "";
  if (folder.empty())
    return "  (an empty folder line: it names no folder; list remove " + std::to_string(number) +
           " takes it out)";
  std::string remark = "  (list paths are drive paths, such as C:\\Photos";
  const std::string host = ToTerminal(folder);
  // Only a full host path is mapped through the drive table; the remark then names its drive path
  // or says that no drive holds it. Any other text gets the general remark alone.
  const bool hostPath = env.IsFullHostPath(host);
  const std::optional<std::string> drivePath =
      hostPath ? env.ToDrivePath(env.AbsoluteHostPath(host)) : std::nullopt;
  if (drivePath)
    remark += ": this folder is " + ToTerminal(*drivePath);
  else if (hostPath)
    remark += "; this folder is on no drive of the drive table (muravelt-cli drives)";
  return remark + ")";
}

ExitStatus ShowList(SystemEnv& env) {
  if (!LoadProgramFolderList()) {
    PrintError("there is no folder list on " +
               ToTerminal(filesub::BackupDrive.Text()) +
               " yet; add a folder with: muravelt-cli list add FOLDER");
    return ExitStatus::NothingToDo;
  }
  WriteText(stdout, "コメント：" + ToTerminal(FolderList.Comment) + "\n");
  WriteText(stdout, TrustLine(engine::IsListTrusted(platform::Env::Default(),
                                                    filesub::BackupDrive.Text(), FolderList)) +
                        "\n");
  const platform::StringList& lines = FolderList.Lines;
  for (int i = 0; i < lines.Count(); ++i) {
    char number[16];
    // %3d right-aligns numbers up to 999. These are the numbers that "list remove" takes.
    std::snprintf(number, sizeof number, "%3d  ", i + 1);
    WriteText(stdout, number + ToTerminal(engine::ShownListLine(lines.Get(i))) +
                          FolderLineRemark(lines.Get(i), i + 1, env) + "\n");
  }
  return ExitStatus::Complete;
}

// N as "list" numbers the lines, from 1.
int LineIndex(const std::string& arg) {
  const int count = FolderList.Lines.Count();
  std::size_t used = 0;
  int number = 0;
  try {
    // stoi throws on text with no number and on values outside int; both cases leave used at 0 and
    // lead to the usage error. "2x" stops at used 1 and is refused as well, as are 0 and numbers
    // past the count.
    number = std::stoi(arg, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != arg.size() || number < 1 || number > count)
    throw UsageError("remove: '" + arg + "' is not a line of the list (it has " +
                     std::to_string(count) + " lines)");
  // Lines are numbered from 1 on screen and indexed from 0 in Lines.
  return number - 1;
}

}  // namespace

ExitStatus RunListCommand(const std::vector<std::string>& args,
                          SystemEnv& env) {
  if (args.empty()) {
    if (!RequireStoredMedium()) return ExitStatus::NothingToDo;
    return ShowList(env);
  }
  const std::string& action = args[0];
  // From before the load until after the save, so that two edits of one
  // list take turns and neither is lost.
  std::unique_ptr<platform::EditLock> lock;
  // The lock is taken only after the arguments and the medium are checked. lock holds it until the
  // function returns, which is after the save.
  const auto lockList = [&] {
    lock = std::make_unique<platform::EditLock>(
        engine::FolderListPath(filesub::BackupDrive.Text()));
  };
  // add: the listed folder that uses the new one's mirror already.
  std::string taken, mirror;
  if (action == "add") {
    RequireArguments(args, 1, "list add FOLDER");
    const std::string folder = FolderArgumentToDrivePath(args[1], "FOLDER", env);
    if (!RequireStoredMedium()) return ExitStatus::NothingToDo;
    lockList();
    LoadProgramFolderList();
    // Looked up before the new line is added, so that the new folder does not find itself.
    taken = engine::ListedFolderSharingMirror(FolderList.Lines, folder);
    FolderList.Lines.Add("DIR=" + folder);
    mirror = engine::MirrorFolderOf(filesub::BackupDrive.Text(), folder);
  } else if (action == "remove") {
    RequireArguments(args, 1, "list remove N");
    if (!RequireStoredMedium()) return ExitStatus::NothingToDo;
    lockList();
    LoadProgramFolderList();
    // LineIndex reads the count of the list just loaded, so N is checked against the list on the
    // medium now.
    FolderList.Lines.Delete(LineIndex(args[1]));
  } else if (action == "comment") {
    RequireArguments(args, 1, "list comment TEXT");
    const std::string comment = ArgumentToCp932(args[1], "TEXT");
    if (!RequireStoredMedium()) return ExitStatus::NothingToDo;
    lockList();
    LoadProgramFolderList();
    FolderList.Comment = comment;
  } else {
    throw UsageError("list: unknown action '" + action + "'");
  }
  // Each of the three actions reaches this one save; an unknown action has already thrown before
  // anything was loaded or locked.
  engine::SaveFolderList(filesub::BackupDrive.Text(), FolderList);
  // This PC wrote the list: it may decide what is copied onto its medium.
  engine::TrustSavedList(platform::Env::Default(), filesub::BackupDrive.Text());
  // The list is the user's: the line stays, but a backup will pass it over.
  if (!taken.empty())
    PrintError("warning: " + ToTerminal(taken) + ", listed already, has the same last name: " +
               "both would be backed up into " + ToTerminal(mirror) +
               ", so a backup backs up only the one listed first");
  return ExitStatus::Complete;
}

}  // namespace cli
