#include "platform/posix/copy_data.h"

#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/posix/handle_table.h"

namespace platform::posix {

namespace {

// Below the most one sendfile() call moves.
constexpr std::size_t kChunk = std::size_t{1} << 30;

using Mover = ssize_t (*)(int in, int out, std::size_t count);

ssize_t CopyRange(int in, int out, std::size_t count) {
  return ::copy_file_range(in, nullptr, out, nullptr, count, 0);
}

ssize_t SendFile(int in, int out, std::size_t count) {
  return ::sendfile(out, in, nullptr, count);
}

// Moves until in's end, adding to *bytes; false with errno when a call
// failed.
bool MoveAll(Mover move, int in, int out, std::int64_t* bytes) {
  for (;;) {
    const ssize_t n = move(in, out, kChunk);
    if (n > 0) {
      *bytes += n;
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

// The kernel cannot copy between these two files this way.
bool Declined(int e) {
  return e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP;
}

}  // namespace

CopiedData CopyHandleData(std::int32_t in, std::int32_t out) {
  CopiedData copied;
  if (!IsOurHandle(in) || !IsOurHandle(out)) return copied;  // the loop tells why
  ssize_t first;
  do first = CopyRange(in, out, kChunk);
  while (first < 0 && errno == EINTR);
  // copy_file_range() stops at the size a file shows, which may be less
  // than it holds (files of /proc): at 0 the loop reads to be sure.
  if (first == 0) return copied;
  if (first > 0) {
    copied.bytes = first;
    copied.atEnd = MoveAll(CopyRange, in, out, &copied.bytes);
  } else if (Declined(errno)) {
    copied.atEnd = MoveAll(SendFile, in, out, &copied.bytes);
  }
  return copied;
}

}  // namespace platform::posix
