// Tests that mount file systems of their own, as a desktop mounts a USB
// stick: each runs again in a private mount and PID namespace, so that its
// mounts, and the FUSE drivers behind them, go when it ends, whatever
// happens. They need root (CI runs as root); elsewhere they are skipped.
#pragma once

#include <ostream>
#include <string>

namespace testing_support {

// In the test's own run: runs the current test again in a private mount
// and PID namespace, reports its outcome (a skip inside is a skip here) and
// gives false. In that second run: true, and the test goes on.
bool RunInPrivateMounts();

enum class ImageKind { Exfat, Ntfs, Ext4 };

const char* NameOf(ImageKind kind);
inline void PrintTo(ImageKind kind, std::ostream* os) { *os << NameOf(kind); }

// Whether the programs that make and mount an image of kind are here, and
// /dev/fuse for the FUSE drivers; *missing says what is not.
bool ImageToolsPresent(ImageKind kind, std::string* missing);

// Makes an empty file system of kind with label in the image file image.
// An empty string, or what went wrong.
std::string FormatImage(ImageKind kind, const std::string& image, const std::string& label);

// Mounts the image at point as the desktop would: exFAT and NTFS through
// their FUSE drivers on a loop device (which goes when they let go of it),
// ext4 through the kernel. An empty string, or what went wrong.
std::string MountImage(ImageKind kind, const std::string& image, const std::string& point);

// An empty string, or what went wrong.
std::string Unmount(const std::string& point);

}  // namespace testing_support
