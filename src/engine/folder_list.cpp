#include "engine/folder_list.h"

#include "FileSub/FileSub.h"
#include "platform/drive_path.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace engine {

FolderListData FolderList;

const char kNoFolderListMessage[] =
    "MO等のメディアがノットレディか、 バックアップ対象のフォルダが指定されていません。";

std::string FolderListPath(const std::string& backupDrive) {
  return platform::drive_path::Join(backupDrive, "Muravelt.txt");
}

bool LoadFolderList(platform::Env* env, const std::string& backupDrive,
                    FolderListData& list) {
  const std::string path = FolderListPath(backupDrive);
  if (!env->FileExists(path)) {
    // No medium, or none with a list, is told as such; a medium that
    // cannot say is not taken for either.
    const int code = env->LastError();
    if (code == platform::kErrFileNotFound || code == platform::kErrPathNotFound ||
        code == platform::kErrNotReady)
      return false;
    throw platform::EFOpenError(path, code);
  }

  // Loaded aside, so that a file that cannot be read leaves the list as it was.
  platform::StringList lines;
  lines.LoadFromFile(path);
  // A file without lines is an empty list; the comment stays.
  if (lines.Count() > 0) {
    std::string key, value;
    filesub::SplitKeyValue(lines.Get(0), key, value);
    if (key == "CMT") {
      list.Comment = value;
      lines.Delete(0);
    }
  }
  list.Lines = std::move(lines);
  return true;
}

std::string ShownListLine(const std::string& line) {
  std::string shown;
  for (const char c : line) {
    if (c == '\0')
      shown += "<NUL>";
    else
      shown += c;
  }
  return shown;
}

void SaveFolderList(const std::string& backupDrive, FolderListData& list) {
  if (!list.Comment.empty()) list.Lines.Insert(0, "CMT=" + list.Comment);
  list.Lines.SaveToFile(FolderListPath(backupDrive));
}

}  // namespace engine
