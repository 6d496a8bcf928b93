/*
 * Runs a program as a Linux child process and collects what it writes and how it ended. Its
 * standard input comes from /dev/null or a pseudo-terminal preloaded with typed text, and its
 * standard error goes to a pipe or a pseudo-terminal. RunProcess builds the descriptors, forks and
 * execs, and can wait until the output pipe is full and then send signals one after another. It
 * then polls the streams until they end and reaps the child. The parent holds terminal slave ends
 * open until after waitpid, so terminal text left over is read without blocking once the child is
 * gone. RunInChild runs a function in a forked child and returns its exit status.
 */
#include "process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testing_support {

namespace {

// Turns a failed call into an exception that names the call; errno is not part of the message.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + " failed");
}

// Reads what is there; false at the end (a pseudo-terminal ends with EIO).
bool ReadSome(int fd, std::string* into) {
  char buffer[65536];
  // One read of at most 64 KiB. Zero (end of file) or an error other than EINTR gives false, and
  // EINTR gives true with nothing appended, so the caller tries again.
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into->append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && errno == EINTR;
}

int OpenTerminal(std::string* slaveName) {
  // O_NOCTTY keeps the terminal from becoming the controlling terminal, and grantpt and unlockpt
  // must succeed before the slave can be opened by the name ptsname gives.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  Check(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0,
        "posix_openpt");
  *slaveName = ptsname(master);
  return master;
}

// Waits until the pipe behind outFd is full, draining errFd meanwhile.
void WaitForFullPipe(int outFd, int errFd, pid_t pid, std::string* err) {
  // The pipe counts as full once the queued bytes reach its capacity; with a 65536-byte pipe, the
  // loop ends when FIONREAD reports 65536.
  const int capacity = fcntl(outFd, F_GETPIPE_SZ);
  Check(capacity > 0, "F_GETPIPE_SZ");
  for (;;) {
    int queued = 0;
    Check(ioctl(outFd, FIONREAD, &queued) == 0, "FIONREAD");
    if (queued >= capacity) return;
    siginfo_t info{};
    // WNOWAIT leaves the exited child waitable, so the later waitpid in RunProcess still gets its
    // status; an exit also ends the wait, because a full pipe would then never come.
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid)
      return;
    pollfd fd{errFd, POLLIN, 0};
    // A 5 ms wait on standard error keeps a child that writes to both streams from stalling on a
    // full error pipe before it fills the output one.
    if (poll(&fd, 1, 5) > 0) ReadSome(errFd, err);
  }
}

// Whether sig waits to be delivered to pid, from the pending masks of its
// status (the process's and its thread's).
bool Pending(pid_t pid, int sig) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("SigPnd:") && !line.starts_with("ShdPnd:")) continue;
    // The seven-character tag is skipped and the rest is read as hex; bit sig-1 stands for signal
    // sig, so SIGTERM (15) is bit 14.
    const unsigned long long pending = std::stoull(line.substr(7), nullptr, 16);
    if ((pending >> (sig - 1)) & 1) return true;
  }
  return false;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const ProcessOptions& options) {
  int outPipe[2];
  int errPipe[2] = {-1, -1};
  std::string slaveName;
  Check(pipe2(outPipe, O_CLOEXEC) == 0, "pipe");
  if (options.stderrOnTerminal) {
    errPipe[0] = OpenTerminal(&slaveName);
    // Held by us too, so that the terminal cannot hang up before the
    // program has opened it; its end is then the end of standard output.
    errPipe[1] = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    Check(errPipe[1] >= 0, "open terminal");
  } else {
    Check(pipe2(errPipe, O_CLOEXEC) == 0, "pipe");
  }

  // The terminal's slave side is held open by us, so that what is typed
  // waits in its input queue until the program reads it.
  int inMaster = -1;
  int inFd = -1;
  if (options.stdinOnTerminal) {
    std::string inName;
    inMaster = OpenTerminal(&inName);
    inFd = open(inName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    Check(inFd >= 0, "open terminal");
    // The text is written before the fork so that it already waits in the input queue; after a
    // partial write, the loop goes on from done.
    for (std::size_t done = 0; done < options.typed.size();) {
      const ssize_t n = write(inMaster, options.typed.data() + done, options.typed.size() - done);
      Check(n > 0, "write terminal");
      done += static_cast<std::size_t>(n);
    }
  } else {
    inFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    Check(inFd >= 0, "open /dev/null");
  }

  const pid_t pid = fork();
  Check(pid >= 0, "fork");
  if (pid == 0) {
    // dup2 clears O_CLOEXEC on the copies, so descriptors 0 to 2 survive execvp while the
    // originals close; 127 reports a failed setup or exec.
    if (dup2(inFd, STDIN_FILENO) < 0 || dup2(outPipe[1], STDOUT_FILENO) < 0 ||
        dup2(errPipe[1], STDERR_FILENO) < 0)
      _exit(127);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // The parent drops its writing ends so that end of file arrives once the child's copies close;
  // the terminal slave ends stay open until after waitpid.
  close(outPipe[1]);
  if (!options.stderrOnTerminal) close(errPipe[1]);
  if (!options.stdinOnTerminal) close(inFd);

  ProcessResult result;
  if (options.closeOutput) {
    // Closing the reading end leaves the child writing to a pipe with no reader, and poll skips
    // the negative descriptor.
    close(outPipe[0]);
    outPipe[0] = -1;
  }
  if (!options.signalsWhenOutputBlocks.empty()) {
    WaitForFullPipe(outPipe[0], errPipe[0], pid, &result.err);
    int previous = 0;
    for (const int sig : options.signalsWhenOutputBlocks) {
      while (previous != 0 && Pending(pid, previous)) sched_yield();
      kill(pid, sig);
      previous = sig;
    }
  }
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  // A terminal master sees no end of file while the parent holds its slave, so with a terminal the
  // loop waits for standard output alone.
  while (fds[0].fd >= 0 || (!options.stderrOnTerminal && fds[1].fd >= 0)) {
    if (poll(fds, 2, -1) < 0) {
      Check(errno == EINTR, "poll");
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      if (!ReadSome(fds[i].fd, i == 0 ? &result.out : &result.err)) {
        close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
  }
  int status = 0;
  Check(waitpid(pid, &status, 0) == pid, "waitpid");
  if (options.stderrOnTerminal) {
    // Non-blocking because the slave is still open: the drain stops at the first EAGAIN instead of
    // waiting for more text.
    fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
    while (ReadSome(errPipe[0], &result.err)) {
    }
    close(errPipe[0]);
    close(errPipe[1]);
  }
  if (options.stdinOnTerminal) {
    close(inFd);
    close(inMaster);
  }
  // exitCode is set only for a normal exit and signal only for a killing signal; the other keeps
  // its ProcessResult default.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

int RunInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  Check(pid >= 0, "fork");
  // The body's int becomes the exit status, cut to its low 8 bits, so 256 reads back as 0; _exit
  // skips the child's exit handlers.
  if (pid == 0) _exit(body());
  int status = 0;
  Check(waitpid(pid, &status, 0) == pid, "waitpid");
  // A child that a signal ended gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
