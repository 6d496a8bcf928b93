#include "cli/process_setup.h"

namespace cli {

// The terminal and the arguments are UTF-8 already.
std::vector<std::string> SetUpProcess(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace cli
