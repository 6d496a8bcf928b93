// A numbered text file holding any bytes, read line by line.
#include "FileSub/FileSub.h"
#include "fuzz_check.h"
#include "fuzz_drives.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  testing_support::WriteHostFile(fuzz::Drives().Host('e', "t.txt"), bytes);
  // The readable text ends at the first 0x1A, or at the end when there is none: find then gives
  // npos, which min turns into the size.
  const std::size_t end = std::min(bytes.find('\x1A'), bytes.size());

  const int id = filesub::_fopen("e:\\t.txt", "r");
  fuzz::Check(id > 0, "the file opens");
  std::size_t lines = 0;
  std::size_t read = 0;
  while (!filesub::_feof(id)) {
    std::string line;
    filesub::_fgets(id, line);
    // With at most end bytes, end + 1 lines is the most: an empty file may still give one empty
    // line, but a line that consumes nothing would loop without end.
    fuzz::Check(++lines <= end + 1, "every line uses up bytes");
    fuzz::Check(line.find('\r') == std::string::npos, "a line never holds its CR");
    fuzz::Check(line.find('\x1A') == std::string::npos, "nothing is read after a 0x1A");
    read += line.size();
  }
  fuzz::Check(read <= end, "no line holds more than the file");
  filesub::_fclose(id);
  return 0;
}
