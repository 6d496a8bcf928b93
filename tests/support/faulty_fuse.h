// A read-only file system served by the test itself through the kernel's
// FUSE protocol (Linux, as root, in a private mount namespace: see
// RunInPrivateMounts), whose faults are those of a failing disk as the
// system calls meet them: a folder whose reading (getdents64) breaks off
// with EIO after some entries, a name whose look-up (stat) fails with EIO,
// a file whose status (fstat) fails with EIO once it is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct FaultyNode {
  enum Fault { None, LookUpFails, StatFailsOnceOpen };
  std::string path{};  // beneath the mount, "a.txt" or "Sub/b.txt"; parents first
  bool folder = false;
  std::string content{};
  Fault fault = None;
  // A folder: how many of its entries a reading gives before it fails
  // with EIO; -1 for all of them.
  int entriesBeforeError = -1;
};

class FaultyFuse {
 public:
  // Mounts nodes at the folder point, every one last written at mtime
  // (seconds since 1970); rootEntriesBeforeError as a folder's.
  FaultyFuse(const std::string& point, std::vector<FaultyNode> nodes, std::int64_t mtime,
             int rootEntriesBeforeError = -1);
  ~FaultyFuse();
  FaultyFuse(const FaultyFuse&) = delete;
  FaultyFuse& operator=(const FaultyFuse&) = delete;

  // Empty once mounted, else what went wrong.
  const std::string& Problem() const { return problem_; }

 private:
  struct Server;
  std::unique_ptr<Server> server_;
  std::string point_;
  std::string problem_;
};

}  // namespace testing_support
