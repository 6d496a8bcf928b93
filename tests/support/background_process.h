// A program left running while the test goes on (Linux): its standard
// output and error read as they come, waited for by what they say.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "process_runner.h"

namespace testing_support {

class BackgroundProcess {
 public:
  // Its standard output gets a pipe of the smallest size, so that a test
  // can block the program on it early (BlockOutput).
  explicit BackgroundProcess(const std::vector<std::string>& argv);
  // Kills it when still running.
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  // Reads its output until done(out, err) holds or it ends; false when it
  // did not hold within a minute or the program ended first.
  bool WaitFor(const std::function<bool(const std::string& out, const std::string& err)>& done);
  bool WaitForErr(const std::string& text);
  bool WaitForOut(const std::string& text);

  // Stops reading its standard output, so that the program blocks once
  // the pipe is full; WaitForBlockedOutput returns when it is.
  void StopReadingOutput() { outBlocked_ = true; }
  void WaitForBlockedOutput();
  void ResumeReadingOutput() { outBlocked_ = false; }

  void Signal(int sig);
  // Reads everything to the end and waits for the program to end.
  ProcessResult Finish();

  const std::string& Out() const { return result_.out; }
  const std::string& Err() const { return result_.err; }

 private:
  // One round of reading; false when both pipes have ended.
  bool ReadOnce(int timeoutMs);

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  bool outBlocked_ = false;
  ProcessResult result_;
};

}  // namespace testing_support
