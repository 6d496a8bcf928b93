#include "cli/process_setup.h"

#include <csignal>

namespace cli {

// The terminal and the arguments are UTF-8 already.
std::vector<std::string> SetUpProcess(int argc, char** argv) {
  // A file over the process's size limit fails its write (EFBIG), which the
  // run reports, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace cli
