/*
 * Holds every command of the command line in one constant table, written in alphabetical order of
 * name. Each entry pairs the name with its usage lines, a one-line summary, the long help text and
 * the function that runs it. Commands() hands the whole table out for listing and help, and
 * FindCommand looks one entry up by its exact name. Runners that need the system environment get
 * it; the others are either wrapped in lambdas that drop it or passed by name. The table is
 * constexpr, so nothing is built at run time.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <iterator>

#include "cli/backup_command.h"
#include "cli/drive_commands.h"
#include "cli/eject_command.h"
#include "cli/list_commands.h"
#include "cli/log_command.h"
#include "cli/restore_command.h"
#include "cli/trust_commands.h"
#include "cli/verify_command.h"
#include "cli/watch_command.h"

namespace cli {

namespace {

// The long texts state exit statuses as bare numbers: 10 for an untrusted list with no terminal, 8
// for a dry run that does not fit, 9 for a refused eject, 5 for a log comment with no reports, 6
// when verify finds a problem, 3 when watch is stopped. Nothing in this file ties those numbers,
// or the options listed, to what the runners do, so changing a runner's statuses or options means
// editing its text here too.
constexpr Command kCommands[] = {
    {"backup", "backup [--quiet | --verbose] [--trust]\nbackup --dry-run",
     "back up every folder of the medium's list onto it",
     R"(Backs up every folder of the medium's list onto the medium in the backup
drive, as the window's button does. Each report line goes to standard
output as the run adds it, and the report is appended to Muravelt.log.
On a terminal, standard error shows the progress: files and bytes done,
the rate, the time left (estimated against the files the medium's last
complete run handled, kept in muravelt-cli.totals) and the file in hand,
in one line as wide as the terminal (the names are cut first, the counts
never). At the end, standard error gets a summary:
files copied, bytes, files unchanged, entries not backed up, the time
taken, then whether everything listed is on the medium or how many
entries are not, and whether it may be removed (only once the run's
writes are flushed onto it). When standard output is not
a terminal, the lines of entries not backed up (a cross mark) go to
standard error too. The first Ctrl-C aborts the run (the report and the
log are still written); a second one ends the program at once.

A list this PC does not trust yet (see trust) runs only at your word: on
a terminal, its folders are shown and you are asked (no by default); when
standard input is no terminal (a timer, a script), its folders are named
on standard error and nothing is copied: exit status 10. Run with --trust,
or answered yes, it is trusted after the run.

Options:
  --dry-run      list the files a backup would copy, with the total bytes
                 against the medium's free space; changes nothing.
                 Exit status 8 when they do not fit.
  -q, --quiet    no progress and no summary, and on standard output only
                 the lines of entries not backed up (a cross mark) and the
                 notes (a reference mark); the errors stay, and the log
                 still gets the whole report
  -v, --verbose  also name each file left as it is (its copy is the same)
                 on standard output, at its place among the report lines,
                 marked (unchanged), never in the log
  --trust        run the list even when this PC does not trust it yet, and
                 trust it (as the trust command does))",
     [](const Args& args, SystemEnv&) { return RunBackupCommand(args); }},
    {"drive", "drive\ndrive LETTER:", "show or choose the backup drive",
     R"(Without an argument shows the backup drive; with one, such as "drive e:",
chooses it. The choice is kept in muravelt.pm.)",
     [](const Args& args, SystemEnv& env) { return RunDriveCommand(args, env); }},
    {"drives", "drives", "show the drive table",
     R"(Shows the drive table, one drive a line, with its kind, its label and
where it is.)",
     [](const Args& args, SystemEnv& env) { return RunDrivesCommand(args, env); }},
    {"eject", "eject [DRIVE]", "make the medium safe to remove",
     R"(Makes the medium of DRIVE (such as e:; by default the backup drive) safe
to remove: its writes flushed, then unmounted and powered off through
udisks2 (on Windows: ejected). A medium in use is refused, with the
system's reason, and so are a fixed disk and the drive that holds this
program: exit status 9.)",
     [](const Args& args, SystemEnv& env) { return RunEjectCommand(args, env); }},
    {"list", "list\nlist add FOLDER\nlist remove N\nlist comment TEXT",
     "show or edit the medium's folder list",
     R"(Shows the medium's comment, whether this PC trusts its list (see trust),
and its folder list (Muravelt.txt in its root), numbered, or edits it. A
folder line that names no drive path is marked: an empty one, or a path
in this system's form (written by hand), with the drive path it means.
A list this PC saves is trusted:
  add FOLDER     a folder of this PC, by its path as the system writes
                 it or as a drive path such as C:\Photos; one whose last
                 name a listed folder has is added with a warning, since
                 a backup backs up only the first of the two
  remove N       removes line N
  comment TEXT   sets the medium's comment ("" removes it))",
     RunListCommand},
    {"log", "log [--last N] [--medium COMMENT]", "show the run log in the terminal's text",
     R"(Prints Muravelt.log, the reports of every run, as UTF-8 lines (the file
itself is Shift-JIS with CR LF, as the window writes it).

Options:
  --last N            only the last N reports
  --medium COMMENT    only the reports of the media with that comment;
                      when there is none, standard error says so and
                      names the comments the log has: exit status 5)",
     RunLogCommand},
    {"restore", "restore FOLDER-ON-MEDIUM TARGET\nrestore --dry-run FOLDER-ON-MEDIUM TARGET",
     "copy a folder of the medium into a new folder",
     R"(Copies a folder of the medium, such as e:\Data, into TARGET (a host path
or a drive path, as for list add) with the times and attributes; each file
is written under a temporary name and renamed when whole, and reported as
a backup reports it. TARGET must be empty or new (its parent must exist)
and outside the folder: a restore never writes over your files, since the
originals may have changed or moved since the backup; pick what you need
from TARGET afterwards. Nothing goes to Muravelt.log; Ctrl-C stops it as
it stops a backup. (The windows do not restore: by their design, their
menu item only says so. This command does it.)

Options:
  --dry-run   list the files a restore would copy, with the total bytes
              against the free space of TARGET's drive; exit status 8 when
              they do not fit)",
     RunRestoreCommand},
    {"trust", "trust", "let the medium's list back up on insertion",
     R"(Trusts the medium's list: watch and the window's automatic backup back up
a medium on insertion only when this PC trusts its list, since the list
decides which of this PC's folders are copied onto the medium. A list this
PC saved, or ran with backup, is trusted already; a list whose folders
were changed elsewhere is not, until you trust it or run it. The record is
Muravelt.trust, next to the settings.)",
     [](const Args& args, SystemEnv&) { return RunTrustCommand(args); }},
    {"untrust", "untrust", "let the medium's list run only when asked",
     R"(Forgets that this PC trusts the medium's list: it is then backed up only
by backup or the window's button, which ask or say so first.)",
     [](const Args& args, SystemEnv&) { return RunUntrustCommand(args); }},
    {"verify", "verify\nverify --content", "check the medium against its list",
     R"(Checks the medium against its list: every file of the listed folders,
walked as a backup walks them, must have its copy on the medium with the
same date-time and size. One line per problem (a cross mark, under its
folder lines): a copy missing, a different date-time or size, an entry not
backed up; files only on the medium are none. Then a summary: files
checked, bytes read (of both files), problems. Writes nothing, neither to
the medium nor to Muravelt.log. Exit status 6 when a problem was found.

Options:
  --content   also read each file against its copy, byte for byte: finds a
              copy whose content alone differs, and copies that cannot be
              read)",
     [](const Args& args, SystemEnv&) { return RunVerifyCommand(args); }},
    {"watch", "watch [--eject]", "back up each trusted medium when it is inserted",
     R"(Waits for media: each one inserted whose list is trusted (see trust) is
backed up onto the drive letter it got, as backup does, one after the
other, and a notice tells how it went (a desktop notification, else on
standard output); a list that is not trusted is not run, and watch says
so. Runs until Ctrl-C or SIGTERM, which also aborts a run in hand (exit
status 3). The Debian package starts it at login with:
  systemctl --user enable --now muravelt-watch.service

Options:
  --eject   eject each medium whose run ended well after it, as eject
            does)",
     [](const Args& args, SystemEnv&) { return RunWatchCommand(args); }},
};

}  // namespace

// The span covers every entry in the order written here, so anything listing commands from it
// shows them in that order; adding an array entry is enough to make a command both listed and
// findable.
std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(std::string_view name) {
  // A linear scan over eleven entries with an exact, case-sensitive comparison: "drive" does not
  // match "drives", and "Backup" or "back" matches nothing. With duplicate names the first entry
  // would win.
  const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const Command& c) { return c.name == name; });
  // nullptr for an unknown name, which the caller must check; otherwise the pointer refers into
  // the static table and stays valid for the whole program.
  return found == std::end(kCommands) ? nullptr : &*found;
}

}  // namespace cli
