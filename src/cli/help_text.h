// The text of "muravelt-cli --help".
#pragma once

namespace cli {

void PrintHelp();

}  // namespace cli
