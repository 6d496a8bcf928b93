/*
 * Builds the help texts from the command table. The overview pads each command's name to a column,
 * follows it with the summary, indents the synopsis lines beneath, and appends the system help and
 * the exit statuses. A command's own help puts the program name before every synopsis line and
 * adds the command's help text. Each text is built as one string and written with a single
 * WriteText call.
 */
#include "cli/help_text.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/system_help.h"
#include "cli/terminal_output.h"

namespace cli {

namespace {

constexpr std::string_view kIntro = R"(Usage: muravelt-cli COMMAND [ARGUMENTS]
       muravelt-cli help [COMMAND] | --help | --version

Backs up the folders listed on the medium in the backup drive onto that
medium, as the windowed program does, from a terminal, a script or a timer;
checks a medium against its list and restores folders from it.

)";

constexpr std::string_view kExitStatuses = R"(
Exit status:
  0  complete
  1  fatal error: the message is on standard error
  2  usage error: the message names the bad argument (also a restore
     TARGET that is not empty)
  3  aborted with Ctrl-C
  4  stopped by the medium: full, gone or replaced during the run, or its
     final flush failed; copies already made stay, and no older copy was
     dropped before its replacement was whole on the medium
  5  nothing to do: no backup drive chosen yet, no medium in it (every
     command that needs the medium says "no medium in e:"; eject ends
     with 9), or no folder list on the medium
  6  complete, but some entries were not backed up: their report lines say
     why (a cross mark); for verify, a problem was found
  7  refused: another run is writing to the same medium; nothing was written
  8  does not fit: the files a dry run lists need more bytes than are free
  9  eject refused: the medium is in use, or there is none ("no medium in
     e:"), or the drive is a fixed disk or holds this program; the reason
     is on standard error
  10 not trusted: backup found a list this PC does not trust, and nobody
     answered yes on a terminal or gave --trust; nothing was copied
)";

// Names are padded to 10 characters, so with the two-space indent each summary starts at column
// 12. resize cuts a name of 10 or more characters and leaves no space before its summary.
constexpr std::size_t kNameColumn = 10;

// Each line of text after indent.
std::string Indented(std::string_view text, std::string_view indent) {
  std::string lines;
  // A last line without '\n' still gets one: find gives npos, substr takes the rest, and
  // remove_prefix empties the view. "a\nb" gives indent "a\n" indent "b\n", and an empty text
  // gives "".
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines += indent;
    lines += text.substr(0, end);
    lines += '\n';
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace

void PrintHelp() {
  std::string text(kIntro);
  text += "Commands ('muravelt-cli help COMMAND' shows each one's text):\n";
  // Synopsis lines sit two columns further in than the summaries: the 12 spaces of this indent
  // plus two more.
  const std::string synopsisIndent(2 + kNameColumn, ' ');
  for (const Command& command : Commands()) {
    std::string name(command.name);
    name.resize(kNameColumn, ' ');
    text += "  " + name + std::string(command.summary) + "\n";
    text += Indented(command.synopsis, synopsisIndent + "  ");
  }
  // help has no entry in the table, so its line is made here: "help" and 6 spaces fill the same
  // 10-column field as the other names.
  text += "  " + std::string("help").append(kNameColumn - 4, ' ') +
          "this text, or a command's: help COMMAND, or COMMAND --help\n\n";
  text += SystemHelpText();
  text += kExitStatuses;
  WriteText(stdout, text);
}

void PrintCommandHelp(const Command& command) {
  std::string text = "Usage: ";
  std::string_view synopsis = command.synopsis;
  // Only the first form follows "Usage: "; each later one is indented by 7 spaces, the width of
  // "Usage: ", so the program names line up.
  for (bool first = true; !synopsis.empty(); first = false) {
    const std::size_t end = synopsis.find('\n');
    text += first ? "muravelt-cli " : "       muravelt-cli ";
    text += synopsis.substr(0, end);
    text += '\n';
    synopsis.remove_prefix(end == std::string_view::npos ? synopsis.size() : end + 1);
  }
  text += '\n';
  text += command.help;
  text += "\n\nSee 'muravelt-cli --help' for the files and the exit statuses.\n";
  WriteText(stdout, text);
}

// MURAVELT_VERSION has to expand to a string literal, because it is joined to the literals around
// it at compile time.
void PrintVersion() { WriteText(stdout, "muravelt-cli " MURAVELT_VERSION "\n"); }

}  // namespace cli
