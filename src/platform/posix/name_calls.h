// The calls of the Linux Env on names rather than handles (see the Env
// calls of the same names), on a resolved path. The calls that create,
// rename, delete or change attributes reach their names through
// writePaths and act on no link (write_paths.h); the others follow links.
// Every call leaves its error in errors when it fails.
#pragma once

#include <cstdint>

#include "platform/posix/drive_paths.h"
#include "platform/posix/error_state.h"
#include "platform/posix/media.h"
#include "platform/posix/write_paths.h"

namespace platform::posix {

bool HostFileExists(const HostPath& path, ErrorState& errors);
bool HostDirectoryExists(const HostPath& path, ErrorState& errors);
bool CreateHostDir(const HostPath& path, WritePaths& writePaths, ErrorState& errors);
bool DeleteHostFile(const HostPath& path, WritePaths& writePaths, ErrorState& errors);
// Refuses a to that another open holds (32) or that is read-only (5), as
// Windows does; takes to's lock for the rename so no open slips in.
bool ReplaceHostFile(const HostPath& from, const HostPath& to, WritePaths& writePaths,
                     ErrorState& errors);
// The volume part tells media apart, not device numbers (media.h).
bool HostFolderIdentity(const HostPath& path, FolderId* id, Media& media, ErrorState& errors);
std::int32_t HostFileAttr(const HostPath& path, Media& media, ErrorState& errors);
bool SetHostFileAttr(const HostPath& path, std::int32_t attr, Media& media,
                     WritePaths& writePaths, ErrorState& errors);

}  // namespace platform::posix
