// Where the Linux program keeps its own files (the settings file, the run
// log and its scratch file) and where it looks for its drive table.
//
// - A copy of the program in a folder the user can write (a build folder, a
//   USB stick, an unpacked archive) keeps them next to its executable and
//   reads drives.conf from there, as on Windows.
// - An installed program, its executable in a folder the user cannot write
//   such as /usr/bin, keeps them in the user's data folder
//   $XDG_DATA_HOME/muravelt (by default ~/.local/share/muravelt), created on
//   first use, and reads the drive table from there, else from
//   /etc/muravelt/drives.conf, else detects it.
//
// How the code above the platform finds the folder: the Env's ExePath()
// reports the executable's name inside the chosen folder, so ExeFolder(),
// and with it everything placed "next to the executable", is that folder.
// It is a host folder like any other and is reached through the drive table
// as one: a detected table's c: is "/" and holds it; a drives.conf that
// holds no drive around it makes ExePath() fail, naming the folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The environment values the rule depends on; empty when unset.
struct UserFolders {
  std::string xdgDataHome;  // $XDG_DATA_HOME
  std::string home;         // $HOME, else the user's home from the password file
};

struct ProgramFolder {
  std::string folder;  // absolute host folder, UTF-8, no trailing "/" except for "/"
  bool isUserData = false;               // the user's data folder: created before use
  std::vector<std::string> driveTables;  // drives.conf files in order; the first present is read
};

// The folder of a program whose executable is in exeFolder. isWritable tells
// whether the user can create files in a folder. An XDG_DATA_HOME that is
// not absolute is ignored, as the desktop conventions ask. Throws
// PlatformError when the data folder is needed and neither value gives an
// absolute folder.
ProgramFolder ChooseProgramFolder(const std::string& exeFolder, const UserFolders& user,
                                  const std::function<bool(const std::string&)>& isWritable);

// Whether this user can create a file in folder: tried by creating and
// removing an empty file, which also sees read-only mounts, ACLs, immutable
// folders and root-squashed network folders that permission bits do not
// tell. A full medium or quota counts as writable: the folder is the
// user's, and the write that fails later says why. Throws PlatformError,
// with the system's reason, when the probe fails for another reason (an
// I/O error, no descriptor left).
bool CanCreateFilesIn(const std::string& folder);

// Writes beneath a drive's folder follow no link, so the program's own
// files are named by their folder's real path (no link on the way) when
// isOnADrive accepts it; else, or when it cannot be resolved, by folder.
std::string LinkFreeFolder(const std::string& folder,
                           const std::function<bool(const std::string&)>& isOnADrive);

// The folder of the running program from its executable's host folder:
// reads the environment, probes the folder and creates the data folder.
// Throws PlatformError when the folder cannot be probed or the data folder
// cannot be made.
ProgramFolder LocateProgramFolder(const std::string& exeFolder);

}  // namespace platform
