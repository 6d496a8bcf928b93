/*
 * Runs a test body in a forked child with a mount namespace of its own, so the child's mounts
 * vanish with it. RunWithPrivateMount mounts a kernel file system at a fresh temporary folder.
 * RunWithFuseExfat builds an exFAT image, attaches a loop device, mounts it with the FUSE driver
 * and undoes these in reverse. Both give kNoPrivateMount when setup fails, and the parent removes
 * their folders once the child ends.
 */
#include "private_mount.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "process_runner.h"

namespace testing_support {

namespace {

// A fresh folder under the system's temporary folder; empty when none.
std::string FreshFolder(const char* name) {
  // mkdtemp needs the trailing XXXXXX and fills it in place, so the string's own buffer is edited.
  std::string tmpl = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
  return ::mkdtemp(tmpl.data()) != nullptr ? tmpl : std::string();
}

// In the child: a mount namespace of its own, nothing shared back.
bool PrivateNamespace() {
  // After unshare, making "/" recursively private keeps later mounts from propagating back to the
  // parent's namespace.
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

}  // namespace

int RunWithPrivateMount(const char* fsType, const char* options,
                        const std::function<int(const std::string& folder)>& body) {
  const std::string folder = FreshFolder("muravelt-mnt");
  if (folder.empty()) return kNoPrivateMount;
  const int status = RunInChild([&] {
    if (!PrivateNamespace() || ::mount("none", folder.c_str(), fsType, 0, options) != 0)
      return kNoPrivateMount;
    return body(folder);
  });
  ::rmdir(folder.c_str());
  // RunInChild's -1 for a signal becomes 254.
  return status < 0 ? 254 : status;
}

int RunWithFuseExfat(const std::function<int(const std::string& folder)>& body) {
  const std::string work = FreshFolder("muravelt-exfat");
  if (work.empty()) return kNoPrivateMount;
  const std::string image = work + "/image", folder = work + "/medium";
  const int status = RunInChild([&] {
    std::filesystem::create_directory(folder);
    // The FUSE daemon lives in the namespace too: it is let go explicitly.
    if (!PrivateNamespace() ||
        Shell("truncate -s 8M '" + image + "' && mkfs.exfat '" + image + "' >/dev/null 2>&1 && " +
              "losetup -f --show '" + image + "' >'" + work + "/device'") != 0)
      return kNoPrivateMount;
    // A shell substitution, not the device name itself: each later command reads the file again.
    const std::string device = "$(cat '" + work + "/device')";
    int result = kNoPrivateMount;
    // umount runs only after a successful mount, while the loop device is detached either way.
    if (Shell("mount.exfat-fuse " + device + " '" + folder + "' >/dev/null 2>&1") == 0) {
      result = body(folder);
      Shell("umount '" + folder + "'");
    }
    Shell("losetup -d " + device);
    return result;
  });
  std::filesystem::remove_all(work);
  return status < 0 ? 254 : status;
}

}  // namespace testing_support
