#include "cli/terminal_output.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace cli {

// The terminal takes UTF-8 as it is.
void WriteText(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

int TerminalColumns(std::FILE* stream) {
  struct winsize size{};
  if (::ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace cli
