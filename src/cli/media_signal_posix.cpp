#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "cli/interrupt.h"
#include "cli/media_signal.h"
#include "platform/errors.h"

namespace cli {

struct MediaSignal::Source {
  int fd = -1;
};

MediaSignal::MediaSignal() : source_(std::make_unique<Source>()) {
  source_->fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (source_->fd < 0)
    throw platform::PlatformError("cannot open /proc/self/mountinfo: the mounts cannot be watched");
  // The first poll tells only the changes after the open.
  pollfd table{source_->fd, POLLPRI, 0};
  ::poll(&table, 1, 0);
}

MediaSignal::~MediaSignal() { ::close(source_->fd); }

bool MediaSignal::Wait() {
  // The stop signals are let through only inside ppoll, so that one that
  // comes after the look at the flag still wakes it.
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &stops, &before);
  bool changed = false;
  while (!InterruptRequested()) {
    pollfd table{source_->fd, POLLPRI, 0};
    const int ready = ::ppoll(&table, 1, nullptr, &before);
    if (ready > 0 && (table.revents & (POLLPRI | POLLERR)) != 0) {
      changed = true;
      break;
    }
    if (ready < 0 && errno != EINTR) break;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return changed && !InterruptRequested();
}

}  // namespace cli
