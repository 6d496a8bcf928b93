// Runs a program with its standard output and error captured, or a piece
// of the test in a child process of its own (Linux).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string out;
  std::string err;
};

struct ProcessOptions {
  // Linux only: standard error on a pseudo-terminal instead of a pipe.
  bool stderrOnTerminal = false;
  // Linux only: sent once the program is blocked on a full standard output,
  // when it is certain to be in the middle of its work; each later one only
  // once the one before is no longer pending, so that two are never merged.
  std::vector<int> signalsWhenOutputBlocks{};
  // Closes the reading end of standard output at once, as "| head -0" would.
  bool closeOutput = false;
  // Linux only: standard input on a pseudo-terminal on which these bytes
  // are typed (an answer and its Enter: "y\n"). Otherwise standard input
  // is the null device, on Windows too, as under CI.
  bool stdinOnTerminal = false;
  std::string typed{};
};

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const ProcessOptions& options = {});

#ifndef _WIN32
// Runs body in a forked child, which ends with body's return value as its
// exit status; returns that status, or -1 when a signal ended the child.
int RunInChild(const std::function<int()>& body);
#endif

}  // namespace testing_support
