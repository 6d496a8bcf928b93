// The entries of one folder held compactly, for folders of any size: the
// names in one block, the rest in a small record each (24 bytes and the
// name, against a FindData's 64 and a name of its own beyond 15 bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/env.h"

namespace platform {

class EntryBlock {
 public:
  void Add(const FindData& entry);
  std::size_t Count() const { return items_.size(); }
  // Entry i into *entry, reusing its name's storage.
  void Get(std::size_t i, FindData* entry) const;
  std::string_view Name(std::size_t i) const {
    return std::string_view(names_).substr(items_[i].nameOffset, items_[i].nameSize);
  }
  // Where Name(i) starts in the block of all names (Names()).
  std::size_t NameOffset(std::size_t i) const { return items_[i].nameOffset; }
  const std::string& Names() const { return names_; }
  // Puts the entries in the order of their indices in order, a permutation
  // (taken apart on the way).
  void Reorder(std::vector<std::uint32_t>& order);
  // Keeps the first count entries.
  void Truncate(std::size_t count) { items_.resize(count); }

 private:
  struct Item {
    std::int64_t size;  // an Unreadable entry's: its FindData::Error
    DosDateTime time;
    std::int32_t attr;
    std::uint32_t nameOffset;
    std::uint16_t nameSize;
    EntryIssue issue;
  };

  std::string names_;
  std::vector<Item> items_;
};

// A listing over a block read and sorted whole.
class BlockListing : public Listing {
 public:
  // error: Listing::Error(), 0 for a whole folder.
  explicit BlockListing(EntryBlock entries, int error = 0)
      : entries_(std::move(entries)), error_(error) {}
  bool Next(FindData* entry) override {
    if (next_ >= entries_.Count()) return false;
    entries_.Get(next_++, entry);
    return true;
  }
  bool TakeAll(EntryBlock* entries) override {
    if (next_ != 0) return false;
    *entries = std::move(entries_);
    entries_ = EntryBlock();
    return true;
  }
  int Error() const override { return error_; }

 private:
  EntryBlock entries_;
  std::size_t next_ = 0;
  int error_;
};

}  // namespace platform
