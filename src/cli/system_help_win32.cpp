/*
 * Returns the Windows part of the help text as a static raw string literal: where the files are
 * kept, drive letters, Ctrl-Break and workers.
 */
#include "cli/system_help.h"

namespace cli {

std::string_view SystemHelpText() {
  return R"(Files: muravelt.pm (the backup drive), Muravelt.log (the report of every
run) and Muravelt.pad (the latest report) live next to muravelt-cli.exe.
Drives are the system's drive letters, such as e: for a USB stick.

Stopping: Ctrl-Break acts as Ctrl-C does.

MURAVELT_WORKERS=N (1 to 64) sets how many files a backup copies at once;
by default one per core.
)";
}

}  // namespace cli
