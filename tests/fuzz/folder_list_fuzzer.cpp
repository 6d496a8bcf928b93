// A medium's folder list file holding any bytes.
#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "fuzz_check.h"
#include "fuzz_drives.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_support::WriteHostFile(fuzz::Drives().Host('e', "Muravelt.txt"),
                                 fuzz::Bytes(data, size));
  filesub::SetBackupDrive("E:");
  engine::FolderList = {};
  fuzz::Check(engine::LoadFolderList(platform::Env::Default(), filesub::BackupDrive.Text(),
                                     engine::FolderList), "the list file is found");
  fuzz::Check(engine::FolderList.Comment.size() <= 80, "the comment holds at most 80 bytes");
  for (int i = 0; i < engine::FolderList.Lines.Count(); ++i) {
    std::string key, value;
    filesub::SplitKeyValue(engine::FolderList.Lines.Get(i), key, value);
  }
  return 0;
}
