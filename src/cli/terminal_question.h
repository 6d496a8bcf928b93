// A yes/no question to the user at the terminal, asked on standard error
// and answered on standard input.
#pragma once

#include <string_view>

namespace cli {

// Whether standard input is a terminal (a console on Windows): someone is
// there to answer. A pipe, a file, the NUL device or none is not.
bool SomeoneToAsk();

// Asks questionUtf8 with " [y/N] " after it and reads one line: true for
// "y" or "yes" (any case, blanks around it ignored); an empty line, any
// other answer and the end of input are no.
bool AskYesNo(std::string_view questionUtf8);

}  // namespace cli
