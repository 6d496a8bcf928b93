// Tells when this process's mount table changed (Linux): the kernel marks
// /proc/self/mountinfo with an exceptional condition (POLLPRI) at every
// mount and unmount, which a file watch does not see.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace ui {

class MountWatch : public QObject {
  Q_OBJECT
 public:
  explicit MountWatch(QObject* parent = nullptr);
  ~MountWatch() override;

 signals:
  void Changed();

 private:
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ui
