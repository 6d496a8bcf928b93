// Files and names through the wide calls: the file part of the Win32 Env.
// Each function is the Env call of the same name (env.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/env.h"

namespace platform::win32 {

std::int32_t FileOpen(const std::string& path, Access access, Share share);
std::int32_t FileCreate(const std::string& path, Share share);
std::int32_t FileOpenOrCreate(const std::string& path, Share share);
std::int32_t FileRead(std::int32_t handle, void* buffer, std::int32_t count);
std::int32_t FileWrite(std::int32_t handle, const void* buffer, std::int32_t count);
std::int64_t FileSeek(std::int64_t offset, std::int32_t handle, SeekOrigin origin);
bool FileTruncate(std::int32_t handle);
bool FileSetDate(std::int32_t handle, DosDateTime time);
// FileSetDate, or modified itself (100 ns since 1601) where it fits (env.h).
bool FileSetExactDate(std::int32_t handle, DosDateTime time, std::int64_t modified);
bool FileFlush(std::int32_t handle);
bool FileClose(std::int32_t handle);
bool FileGetInfo(std::int32_t handle, DosDateTime* time, std::int64_t* size, std::int32_t* attr);
bool FileGetStamp(std::int32_t handle, FileStamp* stamp);
// Checks the handles only: a file's access follows its folder.
bool FileLimitAccess(std::int32_t out, std::int32_t in);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool CreateDir(const std::string& path);
bool RemoveFile(const std::string& path);
bool FileReplace(const std::string& from, const std::string& to);
bool FolderIdentity(const std::string& path, FolderId* id);
std::int32_t FileGetAttr(const std::string& path);
bool FileSetAttr(const std::string& path, std::int32_t attr);

}  // namespace platform::win32
