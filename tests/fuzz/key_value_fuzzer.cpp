// SplitKeyValue on any line of a folder list.
#include <algorithm>

#include "FileSub/FileSub.h"
#include "platform/cp932.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line = fuzz::Bytes(data, size);
  std::string key = "old";
  std::string value = "old";
  filesub::SplitKeyValue(line, key, value);
  fuzz::Check(value.size() <= 80, "the value holds at most 80 bytes");
  // The second byte of a double-byte character is no letter and stays.
  fuzz::Check(key == platform::cp932::AsciiUpper(key), "the key is upper case");
  fuzz::Check(key.find(';') == std::string::npos && value.find(';') == std::string::npos,
              "a comment is never part of the pair");

  // The line may be the key or the value itself.
  std::string same = line;
  filesub::SplitKeyValue(same, same, value);
  fuzz::Check(same == key, "splitting into the line itself gives the same key");
  return 0;
}
