/*
 * Returns the POSIX part of the help text as a raw string literal. The literal has static storage,
 * so the returned view stays valid. The text covers where the program keeps its files, how mounts
 * get drive letters, the stop signals and the worker setting.
 */
#include "cli/system_help.h"

namespace cli {

std::string_view SystemHelpText() {
  return R"(Files: muravelt.pm (the backup drive), Muravelt.log (the report of every
run), Muravelt.pad (the latest report) and drives.conf (the drive table;
without it, c: is / and each mount under /media, /run/media and /mnt gets a
letter from d: that it keeps, remembered in drives.seen) live next to the
executable. An installed program, whose folder the user cannot write,
keeps them in $XDG_DATA_HOME/muravelt (by default ~/.local/share/muravelt)
and also reads /etc/muravelt/drives.conf.

Stopping: SIGTERM and SIGHUP act as Ctrl-C does.

MURAVELT_WORKERS=N (1 to 64) sets how many files a backup copies at once;
by default one per core.
)";
}

}  // namespace cli
