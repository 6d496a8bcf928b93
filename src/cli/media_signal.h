// The system's word that the drives may have changed, for watch: on Linux
// the mount table (/proc/self/mountinfo) wakes a poll after every mount
// and unmount; on Windows a message-only window gets WM_DEVICECHANGE when
// a volume arrives.
#pragma once

#include <memory>

namespace cli {

class MediaSignal {
 public:
  // From here on no change is missed: one made before the first Wait
  // ends it at once.
  MediaSignal();
  ~MediaSignal();
  MediaSignal(const MediaSignal&) = delete;
  MediaSignal& operator=(const MediaSignal&) = delete;

  // Waits for the next change; false when a stop was asked instead
  // (interrupt.h), before or while waiting.
  bool Wait();

 private:
  struct Source;
  std::unique_ptr<Source> source_;
};

}  // namespace cli
