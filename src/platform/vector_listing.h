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
  explicit VectorListing(std::vector<FindData> entries) : entries_(std::move(entries)) {}
  bool Next(FindData* entry) override {
    if (next_ >= entries_.size()) return false;
    *entry = std::move(entries_[next_++]);
    return true;
  }

 private:
  std::vector<FindData> entries_;
  std::size_t next_ = 0;
};

}  // namespace platform
