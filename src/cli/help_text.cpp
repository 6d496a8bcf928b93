#include "cli/help_text.h"

#include <cstdio>

#include "cli/terminal_output.h"

namespace cli {

void PrintHelp() {
  WriteText(stdout, R"(Usage: muravelt-cli COMMAND [ARGUMENTS]

Backs up the folders listed on the medium in the backup drive onto that
medium, as the windowed program does, from a terminal, a script or a timer.

Commands:
  backup              back up every folder of the medium's list; each report
                      line goes to standard output as the run adds it, and
                      the report is appended to Muravelt.log. On a terminal,
                      standard error shows the progress. The first Ctrl-C
                      aborts the run (the report and the log are still
                      written); a second one ends the program at once.
  backup --dry-run    list the files a backup would copy, with the total
                      bytes against the medium's free space; changes nothing.
                      The first Ctrl-C stops it as it stops a backup.
  drive               show the backup drive
  drive LETTER:       choose the backup drive, such as: drive e:
  drives              show the drive table, one drive a line
  list                show the medium's comment and folder list, numbered
  list add FOLDER     add a folder: a host path such as /home/me/Photos, or a
                      drive path such as C:\Photos
  list remove N       remove line N of the list
  list comment TEXT   set the medium's comment ("" removes it)
  --help              show this text

The files live next to the executable: muravelt.pm (the backup drive),
Muravelt.log (the report of every run), Muravelt.pad (the latest report) and
drives.conf (the drive table; without it, c: is / and the mounts under
/media, /run/media and /mnt follow from d:). An installed program, whose
folder the user cannot write, keeps them in $XDG_DATA_HOME/muravelt (by
default ~/.local/share/muravelt) and also reads /etc/muravelt/drives.conf.

Exit status:
  0  complete
  1  fatal error: the message is on standard error
  2  usage error: the message names the bad argument
  3  aborted with Ctrl-C
  4  stopped by a failed write (the medium is full): the copy is removed
  5  nothing to do: no backup drive chosen yet, or no folder list on the medium
)");
}

}  // namespace cli
