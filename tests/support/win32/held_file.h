// A file that another process holds open with no sharing, for as long as
// the object lives: what a sharing violation from outside looks like.
#pragma once

#include <string>

namespace testing_support {

class HeldFile {
 public:
  // hostPath as the fixture names it; throws when the file cannot be held.
  explicit HeldFile(const std::string& hostPath);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  void* process_ = nullptr;
  void* input_ = nullptr;  // the holder ends when it is closed
};

}  // namespace testing_support
