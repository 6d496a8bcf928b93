// Where the program's text leaves it: every byte for standard output or
// standard error goes through here, UTF-8.
#pragma once

#include <cstdio>
#include <string_view>

namespace cli {

// Writes utf8 to stream (stdout or stderr) as it stands. On a Windows
// console it goes through the wide console call, so that it shows whatever
// the console's code page; a pipe or a file gets the UTF-8 bytes.
void WriteText(std::FILE* stream, std::string_view utf8);

// Whether stream is a terminal (on Windows a console: the NUL device,
// which the C run-time counts as one, is not).
bool IsTerminal(std::FILE* stream);

// The columns of the terminal behind stream (on Windows the width of the
// console's buffer, where its lines wrap); 0 when it cannot say.
int TerminalColumns(std::FILE* stream);

}  // namespace cli
