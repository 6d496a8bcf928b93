// Runs a program with its standard output and error captured.
#pragma once

#include <string>
#include <vector>

namespace cli_test {

struct ProcessResult {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string out;
  std::string err;
};

struct ProcessOptions {
  // Standard error on a pseudo-terminal instead of a pipe.
  bool stderrOnTerminal = false;
  // Sends SIGINT once the program is blocked on a full standard output:
  // then it is certain to be in the middle of its work.
  bool interruptWhenOutputBlocks = false;
  // Closes the reading end of standard output at once, as "| head -0" would.
  bool closeOutput = false;
};

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const ProcessOptions& options = {});

}  // namespace cli_test
