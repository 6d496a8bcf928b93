// The folder list of the current medium, kept in "Muravelt.txt" in the
// medium's root: an optional "CMT=" comment line, then "DIR=" lines.
#pragma once

#include <string>

#include "platform/env.h"
#include "platform/string_list.h"

namespace engine {

struct FolderListData {
  platform::StringList Lines;  // the file's lines without the comment line
  std::string Comment;         // CP932
};

// The one folder list of the program; the front ends hand it in.
extern FolderListData FolderList;

// The list file on the medium of backupDrive: "e:\Muravelt.txt" for "e:".
std::string FolderListPath(const std::string& backupDrive);

// What a front end tells its user when LoadFolderList finds no list: the
// medium is not ready or lists no folder (CP932).
extern const char kNoFolderListMessage[];

// True when the medium of backupDrive has a list file, which then replaces
// list (the comment only when line 1 is a "CMT" line). False, leaving it
// as it was, when the medium or its list is missing. Throws
// platform::EFOpenError for a list that cannot be looked up or read, with
// the system's reason, and platform::EFileTooLarge for one past its size
// limit.
bool LoadFolderList(platform::Env* env, const std::string& backupDrive,
                    FolderListData& list);

// A line of the list as a person reads it: a NUL byte, which would end the
// line there or not show at all, shows as "<NUL>".
std::string ShownListLine(const std::string& line);

// Writes list to the medium of backupDrive, first inserting "CMT=" +
// comment as line 1 of the list itself when the comment is not empty.
// Throws platform::EFCreateError when the file cannot be written.
void SaveFolderList(const std::string& backupDrive, FolderListData& list);

}  // namespace engine
