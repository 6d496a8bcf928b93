/*
 * Serves a fixed, read-only tree of folders and files over FUSE, in which chosen nodes fail
 * lookups, fail stats once opened, or end a folder listing with EIO after a given number of
 * entries. The constructor turns the FaultyNode list into Node records, opens /dev/fuse, mounts it
 * at point and starts a thread whose Serve loop reads each kernel request and answers it in
 * Handle. The destructor detaches the mount and writes to the stop pipe so that Serve returns,
 * then joins the thread and closes the descriptors. If opening or mounting fails, problem_ says
 * why and no thread runs.
 */
#include "faulty_fuse.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>

namespace testing_support {

namespace {

constexpr std::uint64_t kRootId = FUSE_ROOT_ID;

struct Node {
  FaultyNode made;
  std::uint64_t parent = kRootId;
  std::string name;
  // Set by the first open; GETATTR reads it for StatFailsOnceOpen.
  bool opened = false;
};

}  // namespace

// One thread answers the kernel's requests, one at a time, until stopped.
struct FaultyFuse::Server {
  int fuse = -1;
  int stop[2] = {-1, -1};
  std::vector<Node> nodes;  // node i has the id i + 2
  std::int64_t mtime = 0;
  // Negative means the root's listing never fails.
  int rootEntriesBeforeError = -1;
  std::thread thread;

  Node* NodeOf(std::uint64_t id) {
    // The root's id and unknown ids give nullptr, which AttrOf and ReadFolder treat as the root
    // folder.
    return id >= 2 && id - 2 < nodes.size() ? &nodes[id - 2] : nullptr;
  }

  std::vector<std::uint64_t> Children(std::uint64_t id) const {
    std::vector<std::uint64_t> children;
    // Children keep their order in nodes, so a readdir offset names the same entry on every call.
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].parent == id) children.push_back(i + 2);
    return children;
  }

  fuse_attr AttrOf(std::uint64_t id) {
    fuse_attr a{};
    const Node* node = NodeOf(id);
    const bool folder = node == nullptr || node->made.folder;
    a.ino = id;
    a.size = folder ? 0 : node->made.content.size();
    // st_blocks counts 512-byte units, rounded up: 1000 bytes give 2.
    a.blocks = (a.size + 511) / 512;
    a.atime = a.mtime = a.ctime = static_cast<std::uint64_t>(mtime);
    a.mode = folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    a.nlink = folder ? 2 : 1;
    a.blksize = 4096;
    return a;
  }

  void Reply(const fuse_in_header& in, int error, const void* data = nullptr,
             std::size_t size = 0) {
    fuse_out_header out{};
    out.unique = in.unique;
    // FUSE replies carry a negated errno. An error reply has no payload, so size is forced to 0.
    out.error = -error;
    if (error != 0) size = 0;
    out.len = static_cast<std::uint32_t>(sizeof out + size);
    // Header and payload go out in one writev, because /dev/fuse takes each reply in a single
    // write.
    iovec parts[2] = {{&out, sizeof out}, {const_cast<void*>(data), size}};
    (void)::writev(fuse, parts, size > 0 ? 2 : 1);
  }

  void ReadFolder(const fuse_in_header& in, const fuse_read_in& read) {
    const std::vector<std::uint64_t> children = Children(in.nodeid);
    const Node* folder = NodeOf(in.nodeid);
    const int before = folder ? folder->made.entriesBeforeError : rootEntriesBeforeError;
    // With 5 children and before = 2, entries 0 and 1 are listed, and a later read at offset 2
    // gets EIO.
    const std::size_t limit =
        before < 0 ? children.size() : std::min(children.size(), static_cast<std::size_t>(before));
    // Only a limit that cuts the children fails. With no limit, a read past the end gets an empty
    // reply, which ends the listing.
    if (read.offset >= limit && limit < children.size()) {
      Reply(in, EIO);
      return;
    }
    std::string out;
    for (std::size_t i = read.offset; i < limit; ++i) {
      const Node& child = *NodeOf(children[i]);
      fuse_dirent d{};
      d.ino = children[i];
      // The kernel passes off back as the next read's offset, so it is the index of the following
      // entry.
      d.off = i + 1;
      d.namelen = static_cast<std::uint32_t>(child.name.size());
      d.type = child.made.folder ? DT_DIR : DT_REG;
      const std::size_t size = FUSE_DIRENT_SIZE(&d);
      // Entries stop at the kernel's buffer size; the next readdir resumes from the last off.
      if (out.size() + size > read.size) break;
      const std::size_t at = out.size();
      out.resize(at + size, '\0');
      // Only the fixed part is copied; the name follows it, and resize's zero bytes pad it to
      // FUSE_DIRENT_SIZE.
      std::memcpy(&out[at], &d, FUSE_NAME_OFFSET);
      std::memcpy(&out[at + FUSE_NAME_OFFSET], child.name.data(), child.name.size());
    }
    Reply(in, 0, out.data(), out.size());
  }

  void Handle(const char* request) {
    fuse_in_header in;
    std::memcpy(&in, request, sizeof in);
    const char* arg = request + sizeof in;
    switch (in.opcode) {
      case FUSE_INIT: {
        fuse_init_in init;
        std::memcpy(&init, arg, sizeof init);
        fuse_init_out out{};
        out.major = FUSE_KERNEL_VERSION;
        out.minor = FUSE_KERNEL_MINOR_VERSION;
        out.max_readahead = init.max_readahead;
        out.max_background = 16;
        out.congestion_threshold = 12;
        out.max_write = 4096;
        out.time_gran = 1;
        Reply(in, 0, &out, sizeof out);
        return;
      }
      case FUSE_LOOKUP: {
        const std::string_view name(arg);
        for (const std::uint64_t id : Children(in.nodeid)) {
          const Node& node = *NodeOf(id);
          if (node.name != name) continue;
          if (node.made.fault == FaultyNode::LookUpFails) return Reply(in, EIO);
          fuse_entry_out out{};
          out.nodeid = id;
          out.generation = 1;
          out.attr = AttrOf(id);  // nothing kept: every stat asks again
          return Reply(in, 0, &out, sizeof out);
        }
        return Reply(in, ENOENT);
      }
      case FUSE_GETATTR: {
        const Node* node = NodeOf(in.nodeid);
        // Lookups and stats before FUSE_OPEN or FUSE_OPENDIR succeed; only later ones fail.
        if (node != nullptr && node->made.fault == FaultyNode::StatFailsOnceOpen && node->opened)
          return Reply(in, EIO);
        fuse_attr_out out{};
        out.attr = AttrOf(in.nodeid);
        return Reply(in, 0, &out, sizeof out);
      }
      case FUSE_OPEN:
      case FUSE_OPENDIR: {
        if (Node* node = NodeOf(in.nodeid)) node->opened = true;
        fuse_open_out out{};
        // The handle is the node id, though FUSE_READ finds its node by in.nodeid.
        out.fh = in.nodeid;
        return Reply(in, 0, &out, sizeof out);
      }
      case FUSE_READDIR: {
        fuse_read_in read;
        std::memcpy(&read, arg, sizeof read);
        return ReadFolder(in, read);
      }
      case FUSE_READ: {
        fuse_read_in read;
        std::memcpy(&read, arg, sizeof read);
        const Node* node = NodeOf(in.nodeid);
        const std::string& content = node ? node->made.content : std::string();
        // An offset past the end gives an empty reply. Content of 10 bytes read at offset 8 gives
        // 2 bytes.
        const std::size_t from = std::min<std::size_t>(read.offset, content.size());
        const std::size_t size = std::min<std::size_t>(read.size, content.size() - from);
        return Reply(in, 0, content.data() + from, size);
      }
      case FUSE_STATFS: {
        fuse_statfs_out out{};
        out.st.bsize = out.st.frsize = 4096;
        out.st.namelen = 255;
        return Reply(in, 0, &out, sizeof out);
      }
      case FUSE_RELEASE:
      case FUSE_RELEASEDIR:
      case FUSE_FLUSH:
        return Reply(in, 0);
      case FUSE_FORGET:
      case FUSE_BATCH_FORGET:
      case FUSE_INTERRUPT:
        return;  // no answer is wanted
      default:
        return Reply(in, ENOSYS);
    }
  }

  void Serve() {
    // Each read takes one whole request, so the buffer must hold the largest.
    std::vector<char> buffer(1 << 17);
    for (;;) {
      pollfd waits[2] = {{fuse, POLLIN, 0}, {stop[0], POLLIN, 0}};
      if (::poll(waits, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // A byte on the stop pipe, from the destructor, ends the loop before another read.
      if (waits[1].revents != 0) return;
      const ssize_t got = ::read(fuse, buffer.data(), buffer.size());
      if (got < 0) {
        // ENOENT: a request taken back before it was read.
        if (errno == EINTR || errno == ENOENT || errno == EAGAIN) continue;
        return;  // ENODEV: unmounted
      }
      // A read shorter than a request header is dropped.
      if (static_cast<std::size_t>(got) >= sizeof(fuse_in_header)) Handle(buffer.data());
    }
  }
};

FaultyFuse::FaultyFuse(const std::string& point, std::vector<FaultyNode> nodes,
                       std::int64_t mtime, int rootEntriesBeforeError)
    : server_(std::make_unique<Server>()), point_(point) {
  Server& s = *server_;
  s.mtime = mtime;
  s.rootEntriesBeforeError = rootEntriesBeforeError;
  for (FaultyNode& made : nodes) {
    Node node;
    // "a/b/c.txt" gets the name "c.txt" and the parent whose path is "a/b". That parent must come
    // earlier in the list, or the node stays under the root; among equal paths the last one wins.
    const std::size_t slash = made.path.rfind('/');
    node.name = slash == std::string::npos ? made.path : made.path.substr(slash + 1);
    if (slash != std::string::npos) {
      const std::string parent = made.path.substr(0, slash);
      for (std::size_t i = 0; i < s.nodes.size(); ++i)
        if (s.nodes[i].made.path == parent) node.parent = i + 2;
    }
    node.made = std::move(made);
    s.nodes.push_back(std::move(node));
  }
  s.fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (s.fuse < 0 || ::pipe2(s.stop, O_CLOEXEC) != 0) {
    problem_ = std::string("no /dev/fuse: ") + std::strerror(errno);
    return;
  }
  // The fd option hands the kernel this descriptor; rootmode is the root's file type in octal, a
  // folder.
  const std::string options = "fd=" + std::to_string(s.fuse) +
                              ",rootmode=40000,user_id=0,group_id=0";
  // With MS_RDONLY the kernel refuses writes itself, so Handle answers only read requests.
  if (::mount("faulty", point.c_str(), "fuse", MS_NOSUID | MS_NODEV | MS_RDONLY,
              options.c_str()) != 0) {
    problem_ = std::string("mount of FUSE failed: ") + std::strerror(errno);
    return;
  }
  // s lives on the heap behind server_, so the thread's reference stays valid until the destructor
  // joins it.
  s.thread = std::thread([&s] { s.Serve(); });
}

FaultyFuse::~FaultyFuse() {
  Server& s = *server_;
  // The thread is joinable only after a successful mount, so a failed mount is neither unmounted
  // nor signalled.
  if (s.thread.joinable()) {
    ::umount2(point_.c_str(), MNT_DETACH);
    (void)::write(s.stop[1], "x", 1);
    s.thread.join();
  }
  // Descriptors are closed whether or not the mount succeeded, skipping those never opened.
  for (const int fd : {s.fuse, s.stop[0], s.stop[1]})
    if (fd >= 0) ::close(fd);
}

}  // namespace testing_support
