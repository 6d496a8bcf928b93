/*
 * Builds the text that names a volume, and a 64-bit number from that text. A source under /dev is
 * named by the by-uuid link that resolves to the same device, else by major:minor and the mount
 * point's last name. Any other source is named by its type, source and mount point.
 */
#include "platform/posix/volume_identity.h"

#include <dirent.h>
#include <sys/sysmacros.h>

#include <climits>
#include <cstdlib>

namespace platform::posix {

namespace {

std::string RealPath(const std::string& path) {
  char real[PATH_MAX];
  return ::realpath(path.c_str(), real) ? std::string(real) : std::string();
}

}  // namespace

std::string UuidFromUdevLinks(const std::string& device) {
  const std::string real = RealPath(device);
  if (real.empty()) return {};
  DIR* links = ::opendir("/dev/disk/by-uuid");
  if (links == nullptr) return {};
  std::string uuid;
  while (struct dirent* link = ::readdir(links)) {
    // Skips ".", ".." and any other name starting with a dot.
    if (link->d_name[0] == '.') continue;
    if (RealPath(std::string("/dev/disk/by-uuid/") + link->d_name) == real) {
      uuid = link->d_name;
      break;
    }
  }
  ::closedir(links);
  return uuid;
}

std::string VolumeIdentity(const MountEntry& mount,
                           const std::function<std::string(const std::string&)>& uuidOf) {
  if (mount.source.rfind("/dev/", 0) != 0)
    return mount.type + ":" + mount.source + ":" + mount.point;
  const std::string uuid = uuidOf(mount.source);
  if (!uuid.empty()) return "uuid:" + uuid;
  return "dev:" + std::to_string(major(mount.device)) + ":" + std::to_string(minor(mount.device)) +
         ":" + mount.point.substr(mount.point.rfind('/') + 1);
}

std::uint64_t VolumeNumber(const std::string& identity) {
  // FNV-1a.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : identity) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // The top bit is forced on whatever the hash gave, so identities whose hashes differ only there
  // share a number.
  return hash | (std::uint64_t{1} << 63);
}

}  // namespace platform::posix
