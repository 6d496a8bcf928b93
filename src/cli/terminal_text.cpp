/*
 * Converts between the terminal's UTF-8 and the program's CP932 and refuses arguments that would
 * break line-based files. It also sends the program's messages to standard error. The installed
 * hooks route dialog and error-report text through the same PrintError.
 */
#include "cli/terminal_text.h"

#include <cstdio>

#include "cli/status_line.h"
#include "cli/terminal_output.h"
#include "cli/usage_error.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"

namespace cli {

std::string ToTerminal(std::string_view cp932) {
  return platform::cp932::ToUtf8Lossy(cp932);
}

void RefuseControlCharacters(const std::string& utf8, const std::string& what) {
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Checking byte by byte is enough: every byte of a multi-byte UTF-8 sequence is 0x80 or above,
    // so only ASCII control bytes match.
    if (byte < 0x20 || byte == 0x7F)
      throw UsageError(what + " '" + utf8 + "' holds a control character");
  }
}

std::string ArgumentToCp932(const std::string& utf8, const std::string& what) {
  RefuseControlCharacters(utf8, what);
  std::string cp932;
  if (!platform::cp932::FromUtf8(utf8, &cp932))
    throw UsageError(what + " '" + utf8 +
                     "' holds a character that Shift-JIS cannot represent");
  return cp932;
}

void PrintError(std::string_view utf8) {
  // Flushing standard output and erasing the status line first keeps earlier report lines above
  // the message and the message clear of the status line.
  std::fflush(stdout);
  EraseActiveStatusLine();
  WriteText(stderr, "muravelt-cli: " + std::string(utf8) + "\n");
  std::fflush(stderr);
}

void InstallTerminalMessageHooks() {
  platform::SetMessageDialogHook(
      [](platform::DialogKind, const std::string& text, platform::DialogButtons) {
        PrintError(ToTerminal(text));
        // No one is asked, so every dialog counts as answered Ok.
        return platform::DialogResult::Ok;
      });
  platform::SetErrorReportHook(
      [](const std::string& text) { PrintError(ToTerminal(text)); });
}

}  // namespace cli
