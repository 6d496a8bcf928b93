// The standard streams and the arguments of the command line, set up once
// at the start of main.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Makes the standard streams take UTF-8 text as written (lines end as the
// program writes them) and returns the arguments after the program name,
// in UTF-8.
std::vector<std::string> SetUpProcess(int argc, char** argv);

}  // namespace cli
