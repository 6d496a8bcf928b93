// A listing over entries collected beforehand: how both Envs hand out a
// folder they have read and sorted whole.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/env.h"

namespace platform {

class VectorListing : public Listing {
 public:
  // error: Listing::Error(), 0 for a whole folder.
  explicit VectorListing(std::vector<FindData> entries, int error = 0)
      : entries_(std::move(entries)), error_(error) {}
  bool Next(FindData* entry) override {
    if (next_ >= entries_.size()) return false;
    *entry = std::move(entries_[next_++]);
    return true;
  }
  int Error() const override { return error_; }

 private:
  std::vector<FindData> entries_;
  std::size_t next_ = 0;
  int error_;
};

}  // namespace platform
