// A medium's folder list file holding any bytes.
#include <algorithm>

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "platform/string_list.h"
#include "fuzz_check.h"
#include "fuzz_drives.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input becomes Muravelt.txt in the host folder mapped as e:, so the engine reads it through
  // the E: backup drive set next.
  testing_support::WriteHostFile(fuzz::Drives().Host('e', "Muravelt.txt"),
                                 fuzz::Bytes(data, size));
  filesub::SetBackupDrive("E:");
  // The list is global; clearing it keeps lines from an earlier input out of this run's counts.
  engine::FolderList = {};
  fuzz::Check(engine::LoadFolderList(platform::Env::Default(), filesub::BackupDrive.Text(),
                                     engine::FolderList), "the list file is found");
  fuzz::Check(engine::FolderList.Comment.size() <= 80, "the comment holds at most 80 bytes");
  for (int i = 0; i < engine::FolderList.Lines.Count(); ++i) {
    std::string key, value;
    // Each loaded line goes through SplitKeyValue only to show that no line stops it; the key and
    // value are not checked.
    filesub::SplitKeyValue(engine::FolderList.Lines.Get(i), key, value);
  }

  // Read whole: only the line ends are not part of a line, and saving the
  // lines gives the same lines back.
  const std::string bytes = fuzz::Bytes(data, size);
  platform::StringList lines;
  lines.SetText(bytes);
  std::size_t held = 0;
  for (const std::string& line : lines.Lines()) held += line.size();
  // CR and LF are counted one by one, so "\r\n" counts as two bytes; with the bytes of all lines,
  // the sum must give the input size exactly.
  const auto lineEnds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r') +
                                                 std::count(bytes.begin(), bytes.end(), '\n'));
  fuzz::Check(held + lineEnds == bytes.size(), "every byte but the line ends is part of a line");
  // The loaded list may hold at most one line fewer than the raw read, the one taken out as the
  // comment.
  fuzz::Check(engine::FolderList.Lines.Count() >= lines.Count() - 1,
              "only the comment line is taken out of the list");
  platform::StringList saved;
  saved.SetText(lines.Text());
  fuzz::Check(saved.Lines() == lines.Lines(), "the saved text reads back as the same lines");
  return 0;
}
