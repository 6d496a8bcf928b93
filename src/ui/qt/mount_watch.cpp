#include "ui/qt/mount_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace ui {

MountWatch::MountWatch(QObject* parent) : QObject(parent) {
  fd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  // Without it no medium starts a backup; the buttons still do.
  if (fd_ < 0) return;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Exception, this);
  connect(notifier_, &QSocketNotifier::activated, this, &MountWatch::Changed);
}

MountWatch::~MountWatch() {
  delete notifier_;
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace ui
