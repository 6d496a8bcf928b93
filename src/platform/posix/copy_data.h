// Env::FileCopyData on Linux: copy_file_range() within a file system,
// sendfile() where the kernel declines that (across file systems, or a
// file system without it). Where both decline, or a call fails, the caller's
// read and write loop takes over from the positions reached.
#pragma once

#include <cstdint>

#include "platform/env.h"

namespace platform::posix {

std::int64_t CopyHandleData(std::int32_t in, std::int32_t out, std::int64_t count);

}  // namespace platform::posix
