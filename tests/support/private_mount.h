// A file system of its own for a piece of a test (Linux): mounted at a
// fresh folder in a private mount namespace of a child process, so that
// nothing of it is seen outside the child, and gone with it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace testing_support {

// What RunWithPrivateMount returns when the system refused the namespace,
// the mount or a tool the mount needs: the test is skipped.
constexpr int kNoPrivateMount = 77;

// Runs body(folder) in a child with a file system of fsType (mount(2)
// options in options, may be null) mounted at folder. Returns body's
// status, kNoPrivateMount, or 254 when a signal ended the child.
int RunWithPrivateMount(const char* fsType, const char* options,
                        const std::function<int(const std::string& folder)>& body);

// The same with an exFAT image on a loop device mounted through FUSE
// (mkfs.exfat, mount.exfat-fuse), as a USB stick is mounted by many
// desktops.
int RunWithFuseExfat(const std::function<int(const std::string& folder)>& body);

}  // namespace testing_support

// For the bodies: returns 1 after naming the failed check on stderr.
#define CHILD_CHECK(cond)                                                   \
  do {                                                                      \
    if (!(cond)) {                                                          \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      return 1;                                                             \
    }                                                                       \
  } while (0)
