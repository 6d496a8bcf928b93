/*
 * Runs a program with its standard output and error on two pipes and gathers both into result_ as
 * the test waits. Every wait (WaitFor, WaitForBlockedOutput, Finish) works by calling ReadOnce,
 * which polls the pipes still open and closes each one when it ends. Setting outBlocked_ makes
 * ReadOnce skip standard output, so the program fills that pipe. Finish reaps the program and sets
 * pid_ to -1, so the destructor only kills a program that has not been waited for.
 */
#include "background_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>

namespace testing_support {

namespace {

// The longest that WaitFor and WaitForBlockedOutput wait.
constexpr auto kBound = std::chrono::seconds(60);

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + " failed");
}

}  // namespace

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv) {
  int outPipe[2];
  int errPipe[2];
  // O_CLOEXEC keeps these ends out of the started program; the descriptors that dup2 makes lack
  // the flag, so its standard output and error stay open across execvp.
  Check(pipe2(outPipe, O_CLOEXEC) == 0 && pipe2(errPipe, O_CLOEXEC) == 0, "pipe");
  pid_ = fork();
  Check(pid_ >= 0, "fork");
  if (pid_ == 0) {
    // _exit ends the forked copy without running the parent's atexit handlers or flushing its
    // stdio buffers.
    if (dup2(outPipe[1], STDOUT_FILENO) < 0 || dup2(errPipe[1], STDERR_FILENO) < 0) _exit(127);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // With the write ends closed here, read returns 0 once the program closes its own ends, which is
  // how ReadOnce sees a pipe end.
  close(outPipe[1]);
  close(errPipe[1]);
  // The kernel makes it a page.
  fcntl(outPipe[0], F_SETPIPE_SZ, 1);
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
}

BackgroundProcess::~BackgroundProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

bool BackgroundProcess::ReadOnce(int timeoutMs) {
  // poll ignores an entry with a negative fd, so outBlocked_ hides standard output without closing
  // it.
  pollfd fds[2] = {{outBlocked_ ? -1 : outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  // If nothing can be polled, this returns at once without waiting, and reports "still running"
  // while standard output is open.
  if (fds[0].fd < 0 && fds[1].fd < 0) return outFd_ >= 0;
  // An interrupted poll counts as a round with nothing read; any other poll error ends reading as
  // if both pipes had ended.
  if (poll(fds, 2, timeoutMs) < 0) return errno == EINTR;
  int* owners[2] = {&outFd_, &errFd_};
  std::string* into[2] = {&result_.out, &result_.err};
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd < 0 || fds[i].revents == 0) continue;
    char buffer[65536];
    const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      into[i]->append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      close(*owners[i]);
      *owners[i] = -1;
    }
  }
  return outFd_ >= 0 || errFd_ >= 0;
}

bool BackgroundProcess::WaitFor(
    const std::function<bool(const std::string&, const std::string&)>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  // done is checked before any read, so text already gathered satisfies it at once.
  while (!done(result_.out, result_.err)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The last read may have brought the text, so done decides once both pipes have ended.
    if (!ReadOnce(100)) return done(result_.out, result_.err);
  }
  return true;
}

bool BackgroundProcess::WaitForErr(const std::string& text) {
  return WaitFor([&](const std::string&, const std::string& err) {
    return err.find(text) != std::string::npos;
  });
}

bool BackgroundProcess::WaitForOut(const std::string& text) {
  return WaitFor([&](const std::string& out, const std::string&) {
    return out.find(text) != std::string::npos;
  });
}

void BackgroundProcess::WaitForBlockedOutput() {
  const int capacity = fcntl(outFd_, F_GETPIPE_SZ);
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  for (;;) {
    int queued = 0;
    Check(ioctl(outFd_, FIONREAD, &queued) == 0, "FIONREAD");
    // FIONREAD gives the unread bytes; once they reach the pipe's size, the program's next write
    // blocks.
    if (queued >= capacity) return;
    Check(std::chrono::steady_clock::now() < deadline, "waiting for a full pipe");
    // Short rounds keep standard error drained meanwhile; running past the deadline throws.
    ReadOnce(5);
  }
}

void BackgroundProcess::Signal(int sig) { kill(pid_, sig); }

ProcessResult BackgroundProcess::Finish() {
  outBlocked_ = false;
  // Both pipes are read to their end before waitpid, so a program blocked on a full pipe can
  // finish.
  while (ReadOnce(-1)) {
  }
  int status = 0;
  Check(waitpid(pid_, &status, 0) == pid_, "waitpid");
  pid_ = -1;
  if (WIFEXITED(status)) result_.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
  return result_;
}

}  // namespace testing_support
