// The entries of a mirror folder on the medium, read with one listing, so
// that the walk finds the copies of a folder's files without a look-up on
// the medium for each of them (on Linux the listing's stats also run on
// several threads).
//
// A name is found as the medium's own look-up finds it: the entry of that
// very name, else the first in listing order whose name differs from it
// only in case (cp932::FoldCase). A name not found here is not known to be
// missing: the medium may fold more than FoldCase does, may not hold the
// name at all, or may have got it since the listing; the caller looks it
// up then.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/entry_block.h"
#include "platform/env.h"

namespace engine {

class MediumCopies {
 public:
  // Reads folder ("e:\Data"); a folder that cannot be listed holds nothing.
  void Read(platform::Env* env, const std::string& folder, std::int32_t mask);
  // The entry for name into *found; false when the listing has none.
  bool Find(std::string_view name, platform::FindData* found) const;

 private:
  struct ByFolded;
  std::string_view Folded(std::uint32_t i) const {
    return std::string_view(folded_).substr(entries_.NameOffset(i), entries_.Name(i).size());
  }

  platform::EntryBlock entries_;
  std::string folded_;                   // entries_.Names(), each name folded
  std::vector<std::uint32_t> byFolded_;  // indices, stable by folded name
};

}  // namespace engine
