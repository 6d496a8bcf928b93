#include "platform/posix/medium_names.h"

#include <sys/stat.h>

namespace platform::posix {

bool MediumHoldsNames(const HostPath& path, Media& media) {
  if (path.windowsNames) return true;
  struct stat st;
  for (std::string folder = HostParentOf(path.host);; folder = HostParentOf(folder)) {
    if (::stat(folder.c_str(), &st) == 0) return !media.HoldsWindowsNamesOnly(st.st_dev);
    // Without its drive's folder the call fails as it will.
    if (folder.size() <= path.drive->hostFolder.size()) return true;
  }
}

}  // namespace platform::posix
