#include "platform/posix/handle_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace platform::posix {

namespace {

// Never deleted: handles may still be closed while statics are destroyed.
std::vector<unsigned char>& HandleTable() {
  static auto* table = new std::vector<unsigned char>();
  return *table;
}

}  // namespace

bool IsOurHandle(std::int32_t h) {
  auto& t = HandleTable();
  return h > 0 && static_cast<std::size_t>(h) < t.size() && t[static_cast<std::size_t>(h)] != 0;
}

void AddHandle(int fd) {
  auto& t = HandleTable();
  if (static_cast<std::size_t>(fd) >= t.size()) t.resize(static_cast<std::size_t>(fd) + 64, 0);
  t[static_cast<std::size_t>(fd)] = 1;
}

void RemoveHandle(int fd) { HandleTable()[static_cast<std::size_t>(fd)] = 0; }

int AboveZero(int fd) {
  if (fd != 0) return fd;
  int moved = ::fcntl(0, F_DUPFD_CLOEXEC, 1);
  ::close(0);
  int null = ::open("/dev/null", O_RDWR);
  if (null > 0) ::close(null);  // did not land at 0: nothing to keep
  return moved;
}

}  // namespace platform::posix
