/*
 * Lets a gtest case run itself again inside new mount and PID namespaces made by unshare,
 * recognised by an environment variable, and carries that run's skip or failure back to the outer
 * one. The image helpers run short sh scripts through RunProcess, passing paths as positional
 * parameters. They return an empty string on success, else the script's stderr or a default text.
 */
#include "private_mounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "process_runner.h"

namespace testing_support {

namespace {

constexpr const char* kInsideVariable = "MURAVELT_TEST_IN_PRIVATE_MOUNTS";

// Marks the current test skipped (GTEST_SKIP returns from a void function).
void Skip(const std::string& reason) { GTEST_SKIP() << reason; }

std::string Shell(const std::string& script, const std::vector<std::string>& args) {
  // "sh" becomes $0, so args arrive as $1, $2 and so on, and scripts quote "$1" to keep spaces in
  // paths whole.
  std::vector<std::string> argv = {"sh", "-c", script, "sh"};
  argv.insert(argv.end(), args.begin(), args.end());
  const ProcessResult r = RunProcess(argv);
  if (r.exitCode == 0) return std::string();
  return r.err.empty() ? script + " failed" : r.err;
}

bool HasProgram(const char* name) {
  return Shell(std::string("command -v ") + name + " >/dev/null", {}).empty();
}

}  // namespace

bool RunInPrivateMounts() {
  // Set only in the second run, where the test body goes on.
  if (std::getenv(kInsideVariable) != nullptr) return true;
  if (::geteuid() != 0) {
    Skip("mounting images needs root (CI runs the tests as root)");
    return false;
  }
  // --mount-proc mounts a /proc for the new PID namespace; probing with true first turns a refused
  // unshare into a skip.
  const std::vector<std::string> unshare = {"unshare", "--mount", "--pid", "--fork", "--mount-proc"};
  std::vector<std::string> probe = unshare;
  probe.push_back("true");
  if (const ProcessResult r = RunProcess(probe); r.exitCode != 0) {
    Skip("no private mount and PID namespace here (unshare: " + r.err + ")");
    return false;
  }
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The filter names only the current test, so the second run of the same binary executes just
  // this one.
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> again = unshare;
  again.insert(again.end(), {"env", std::string(kInsideVariable) + "=1", self, filter});
  const ProcessResult inside = RunProcess(again);
  // gtest exits 0 for a skipped test, so the skip is found in its output: the reason lies between
  // the last "Skipped\n" before the marker and the marker, 8 being that word's length with its
  // newline.
  const std::size_t skipped = inside.out.find("[  SKIPPED ]");
  if (inside.exitCode == 0 && skipped != std::string::npos) {
    // The reason gtest printed after "Skipped".
    const std::size_t reason = inside.out.rfind("Skipped\n", skipped);
    Skip(reason == std::string::npos ? inside.out
                                     : inside.out.substr(reason + 8, skipped - reason - 8));
    return false;
  }
  // The inner run passed or failed, and its output goes with a failure; false is returned either
  // way so the outer body does not run.
  EXPECT_EQ(inside.exitCode, 0) << inside.out << inside.err;
  return false;
}

const char* NameOf(ImageKind kind) {
  switch (kind) {
    case ImageKind::Exfat: return "exFAT";
    case ImageKind::Ntfs: return "NTFS";
    case ImageKind::Ext4: return "ext4";
  }
  // Reached only for a value outside the enum.
  return "?";
}

bool ImageToolsPresent(ImageKind kind, std::string* missing) {
  const std::vector<const char*> tools =
      kind == ImageKind::Exfat  ? std::vector<const char*>{"mkfs.exfat", "mount.exfat-fuse", "losetup"}
      : kind == ImageKind::Ntfs ? std::vector<const char*>{"mkntfs", "ntfs-3g", "losetup"}
                                : std::vector<const char*>{"mkfs.ext4", "mount"};
  for (const char* tool : tools) {
    if (!HasProgram(tool)) {
      *missing = std::string("no ") + tool + " here (scripts/install-deps.sh installs it)";
      return false;
    }
  }
  // ext4 needs loop devices too, through mount -o loop.
  if (::access("/dev/loop-control", R_OK | W_OK) != 0) {
    *missing = "no loop devices here (/dev/loop-control)";
    return false;
  }
  if (kind != ImageKind::Ext4 && ::access("/dev/fuse", R_OK | W_OK) != 0) {
    *missing = "no /dev/fuse here for the FUSE drivers";
    return false;
  }
  return true;
}

std::string FormatImage(ImageKind kind, const std::string& image, const std::string& label) {
  // -F formats a plain file without asking; the image and label arrive as $1 and $2.
  const std::string make = kind == ImageKind::Exfat ? "mkfs.exfat -L \"$2\" \"$1\" >/dev/null"
                           : kind == ImageKind::Ntfs ? "mkntfs -q -F -f -L \"$2\" \"$1\" 2>/dev/null"
                                                     : "mkfs.ext4 -q -F -L \"$2\" \"$1\"";
  return Shell("truncate -s 16M \"$1\" && " + make, {image, label});
}

std::string MountImage(ImageKind kind, const std::string& image, const std::string& point) {
  if (kind == ImageKind::Ext4) return Shell("mount -o loop \"$1\" \"$2\"", {image, point});
  // exit $status keeps the driver's result, while losetup -d runs either way.
  const char* driver = kind == ImageKind::Exfat ? "mount.exfat-fuse" : "ntfs-3g";
  // Detached at once: the loop device goes when the driver lets it go.
  return Shell(std::string("dev=$(losetup --find --show \"$1\") && ") + driver +
                   " \"$dev\" \"$2\"; status=$?; losetup -d \"$dev\"; exit $status",
               {image, point});
}

std::string Unmount(const std::string& point) { return Shell("umount \"$1\"", {point}); }

}  // namespace testing_support
