// SplitKeyValue on any line of a folder list.
#include <algorithm>

#include "FileSub/FileSub.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line = fuzz::Bytes(data, size);
  std::string key = "old";
  std::string value = "old";
  filesub::SplitKeyValue(line, key, value);
  fuzz::Check(value.size() <= 80, "the value holds at most 80 bytes");
  fuzz::Check(std::none_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; }),
              "the key is upper case");
  fuzz::Check(key.find(';') == std::string::npos && value.find(';') == std::string::npos,
              "a comment is never part of the pair");

  // The line may be the key or the value itself.
  std::string same = line;
  filesub::SplitKeyValue(same, same, value);
  fuzz::Check(same == key, "splitting into the line itself gives the same key");
  return 0;
}
