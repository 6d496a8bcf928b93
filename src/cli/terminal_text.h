// Texts between the terminal (UTF-8) and the program (CP932), and the
// program's own messages on standard error.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// For display: bytes with no UTF-8 form show as '?'.
std::string ToTerminal(std::string_view cp932);

// A command-line argument as CP932. Throws UsageError naming the argument
// when it holds a character that CP932 lacks or a control character, which
// would break the line-oriented files it goes into.
std::string ArgumentToCp932(const std::string& utf8, const std::string& what);
// Throws UsageError naming the argument when it holds a control character.
void RefuseControlCharacters(const std::string& utf8, const std::string& what);

// "muravelt-cli: " + text on standard error, after what standard output
// holds so far and with the status line out of the way.
void PrintError(std::string_view utf8);

// Routes the message dialog and the error report to PrintError, so that a
// fatal error, which ends the process without flushing anything, still
// leaves every report line before its message.
void InstallTerminalMessageHooks();

}  // namespace cli
