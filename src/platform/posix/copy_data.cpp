#include "platform/posix/copy_data.h"

#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "platform/posix/handle_table.h"

namespace platform::posix {

namespace {

// Below the most one sendfile() call moves.
constexpr std::int64_t kMostPerCall = std::int64_t{1} << 30;

using Mover = ssize_t (*)(int in, int out, std::size_t count);

ssize_t CopyRange(int in, int out, std::size_t count) {
  return ::copy_file_range(in, nullptr, out, nullptr, count, 0);
}

ssize_t SendFile(int in, int out, std::size_t count) {
  return ::sendfile(out, in, nullptr, count);
}

// Moves up to count bytes, adding to *bytes, until a call moves less than
// asked: on a regular file that is its end, and a call to confirm it would
// cost one on every copy. False with errno when the first call failed.
bool Move(Mover move, int in, int out, std::int64_t count, std::int64_t* bytes) {
  while (*bytes < count) {
    const auto want = static_cast<std::size_t>(count - *bytes);
    const ssize_t n = move(in, out, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0 || *bytes > 0;
    *bytes += n;
    if (static_cast<std::size_t>(n) < want) break;
  }
  return true;
}

// The kernel cannot copy between these two files this way.
bool Declined(int e) {
  return e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP;
}

}  // namespace

std::int64_t CopyHandleData(std::int32_t in, std::int32_t out, std::int64_t count) {
  std::int64_t bytes = 0;
  if (!IsOurHandle(in) || !IsOurHandle(out) || count <= 0) return 0;  // the loop tells why
  count = std::min<std::int64_t>(count, kMostPerCall);
  // copy_file_range() stops at the size a file shows, which may be less
  // than it holds (files of /proc): with nothing moved the loop reads to be
  // sure.
  if (!Move(CopyRange, in, out, count, &bytes) && Declined(errno))
    Move(SendFile, in, out, count, &bytes);
  return bytes;
}

}  // namespace platform::posix
