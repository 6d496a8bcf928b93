// The handle calls of the Linux Env (see the Env calls of the same names).
// Opens take whole-file flock() locks, non-blocking: an exclusive one for
// Share::Exclusive and for every open for writing, a shared one for a
// read-only Share::DenyWrite open. They bind only programs that take flock
// locks too (see src/platform/README.md); where a file system refuses
// locks for a reason other than a conflict, the open goes ahead without.
// Opens for writing and creates reach the file through writePaths, never
// through a link (write_paths.h). Every call leaves its error in errors
// when it fails.
#pragma once

#include <cstdint>

#include "platform/env.h"
#include "platform/posix/drive_paths.h"
#include "platform/posix/error_state.h"
#include "platform/posix/media.h"
#include "platform/posix/write_paths.h"

namespace platform::posix {

std::int32_t OpenHostFile(const HostPath& path, Access access, Share share,
                          WritePaths& writePaths, ErrorState& errors);
// An existing file that has other names (hard links) is not emptied: the
// name is given a new file, and the other names keep the old contents.
// media tells an existing file's attributes.
std::int32_t CreateHostFile(const HostPath& path, WritePaths& writePaths, Media& media,
                            ErrorState& errors);
std::int32_t OpenOrCreateHostFile(const HostPath& path, WritePaths& writePaths, bool* created,
                                  ErrorState& errors);
std::int32_t ReadHandle(std::int32_t handle, void* buffer, std::int32_t count, ErrorState& errors);
std::int32_t WriteHandle(std::int32_t handle, const void* buffer, std::int32_t count,
                         ErrorState& errors);
std::int64_t SeekHandle(std::int64_t offset, std::int32_t handle, SeekOrigin origin,
                        ErrorState& errors);
bool TruncateHandle(std::int32_t handle, ErrorState& errors);
bool SetHandleDate(std::int32_t handle, DosDateTime time, ErrorState& errors);
// The file gets modified (ns since 1970) where it lists as time, else
// time as SetHandleDate gives it; for files off FAT.
bool SetHandleExactDate(std::int32_t handle, DosDateTime time, std::int64_t modified,
                        ErrorState& errors);
bool FlushHandle(std::int32_t handle, ErrorState& errors);
bool CloseHandle(std::int32_t handle, ErrorState& errors);
bool HandleInfo(std::int32_t handle, DosDateTime* time, std::int64_t* size, std::int32_t* attr,
                Media& media, ErrorState& errors);
bool HandleStamp(std::int32_t handle, FileStamp* stamp, ErrorState& errors);
// Whether path names the very file open as handle.
bool HandleIsAt(std::int32_t handle, const HostPath& path);
bool LimitHandleAccess(std::int32_t out, std::int32_t in, ErrorState& errors);

}  // namespace platform::posix
