// The buffer a copier's copies go through where the system does not move
// the data itself: allocated once with the copier, reused by every copy.
#pragma once

#include <memory>

namespace engine {

constexpr int kCopyBufferSize = 16384;

class CopyBuffer {
 public:
  char* Bytes() const { return bytes_.get(); }  // kCopyBufferSize of them

 private:
  std::unique_ptr<char[]> bytes_{new char[kCopyBufferSize]};
};

}  // namespace engine
