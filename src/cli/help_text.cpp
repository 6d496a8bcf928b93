#include "cli/help_text.h"

#include <cstdio>

#include "cli/terminal_output.h"

namespace cli {

void PrintHelp() {
  WriteText(stdout, R"(Usage: muravelt-cli COMMAND [ARGUMENTS]

Backs up the folders listed on the medium in the backup drive onto that
medium, as the windowed program does, from a terminal, a script or a timer;
checks a medium against its list and restores folders from it.

Commands:
  backup              back up every folder of the medium's list; each report
                      line goes to standard output as the run adds it, and
                      the report is appended to Muravelt.log. On a terminal,
                      standard error shows the progress. The first Ctrl-C
                      (or SIGTERM, SIGHUP) aborts the run (the report and
                      the log are still written); a second one ends the
                      program at once. A list not yet trusted (see trust)
                      is said so on standard error, and trusted after the
                      run.
  backup --dry-run    list the files a backup would copy, with the total
                      bytes against the medium's free space; changes nothing.
                      The first Ctrl-C stops it as it stops a backup.
  drive               show the backup drive
  drive LETTER:       choose the backup drive, such as: drive e:
  drives              show the drive table, one drive a line, with its
                      label and where it is mounted
  eject [DRIVE]       make the medium of DRIVE (such as e:; by default the
                      backup drive) safe to remove: its writes flushed,
                      then unmounted and powered off through udisks2 (on
                      Windows: ejected). A medium in use is refused, with
                      the system's reason
  list                show the medium's comment, whether its list is
                      trusted, and its folder list, numbered
  list add FOLDER     add a folder: a host path such as /home/me/Photos, or a
                      drive path such as C:\Photos
  list remove N       remove line N of the list
  list comment TEXT   set the medium's comment ("" removes it)
  trust               let the medium's list back up by itself when the
                      medium is inserted (watch). A list this PC saved, or
                      ran with backup, is trusted already; a list edited
                      elsewhere is not, until you trust it or run it
  untrust             let the medium's list run only when you ask
  verify              check the medium against its list: every file of the
                      listed folders, walked as a backup walks them, must
                      have its copy on the medium with the same date-time
                      and size. One line per problem (a cross mark, under
                      its folder lines): a copy missing, a different
                      date-time or size, an entry not backed up; files only
                      on the medium are none. Then a summary: files checked,
                      bytes read (of both files), problems. Writes nothing,
                      neither to the medium nor to Muravelt.log.
  verify --content    also read each file against its copy, byte for byte:
                      finds a copy whose content alone differs, and copies
                      that cannot be read
  restore FOLDER-ON-MEDIUM TARGET
                      copy a folder of the medium, such as e:\Data, into
                      TARGET (a host path or a drive path, as for list add)
                      with the times and attributes; each file is written
                      under a temporary name and renamed when whole, and
                      reported as a backup reports it. TARGET must be empty
                      or new (its parent must exist) and outside the folder:
                      a restore never writes over your files, since the
                      originals may have changed or moved since the backup;
                      pick what you need from TARGET afterwards. Nothing
                      goes to Muravelt.log; Ctrl-C stops it as it stops a
                      backup.
  restore --dry-run FOLDER-ON-MEDIUM TARGET
                      list the files a restore would copy, with the total
                      bytes against the free space of TARGET's drive
  watch [--eject]     wait for media: each one inserted whose list is
                      trusted is backed up onto the drive letter it got,
                      as backup does, one after the other, and a notice
                      tells how it went (a desktop notification, else on
                      standard output); a list that is not trusted is not
                      run. Runs until Ctrl-C or SIGTERM, which also aborts
                      a run in hand. With --eject, each medium whose run
                      ended well is ejected after it, as eject does. The
                      Debian package starts it at login with:
                      systemctl --user enable --now muravelt-watch.service
  --help              show this text

The files live next to the executable: muravelt.pm (the backup drive),
Muravelt.log (the report of every run), Muravelt.pad (the latest report) and
drives.conf (the drive table; without it, c: is / and each mount under
/media, /run/media and /mnt gets a letter from d: that it keeps, remembered
in drives.seen). An installed program, whose folder the user cannot write,
keeps them in $XDG_DATA_HOME/muravelt (by default ~/.local/share/muravelt)
and also reads /etc/muravelt/drives.conf.

Exit status:
  0  complete
  1  fatal error: the message is on standard error
  2  usage error: the message names the bad argument (also a restore
     TARGET that is not empty)
  3  aborted with Ctrl-C, SIGTERM or SIGHUP
  4  stopped by the medium: full, gone or replaced during the run, or its
     final flush failed; copies already made stay, and no older copy was
     dropped before its replacement was whole on the medium
  5  nothing to do: no backup drive chosen yet, or no folder list on the medium
  6  complete, but some entries were not backed up: their report lines say
     why (a cross mark); for verify, a problem was found
  7  refused: another run is writing to the same medium; nothing was written
  8  eject refused: the medium is in use, or there is none; the reason is
     on standard error
)");
}

}  // namespace cli
