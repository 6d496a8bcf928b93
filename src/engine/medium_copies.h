// The entries of a mirror folder on the medium, read with one listing, so
// that the walk finds the copies of a folder's files without a look-up on
// the medium for each of them (on Linux the listing's stats also run on
// several threads).
//
// A name is found as the medium's own look-up finds it: the entry of that
// very name, else the first in listing order whose name differs from it
// only in case (cp932::FoldCase). A name not found here is not known to be
// missing: the medium may fold otherwise than FoldCase does, may not hold the
// name at all, or may have got it since the listing; the caller looks it
// up then.
//
// A listing already in the order of folded names (as the Linux Env gives
// ASCII names) is searched as it is; another gets an index by folded name.
#pragma once

#include <cstddef>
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
  // The listing's error (FindFirst's, or the listing's Error() when its
  // reading was cut short), 0 when it was read whole.
  int Read(platform::Env* env, const std::string& folder, std::int32_t mask);
  // The entry for name into *found; false when the listing has none.
  bool Find(std::string_view name, platform::FindData* found) const;
  // Whether Read was asked, so that a name Find lacks is most likely
  // missing (a new file).
  bool Listed() const { return listed_; }
  // The entries as listed, "." and ".." among them.
  const platform::EntryBlock& Entries() const { return entries_; }

 private:
  // Whether the entries from first_ on are in the order of their folded
  // names, "." and ".." among them or not.
  bool InFoldedOrder() const;
  void MakeIndex();
  std::size_t Size() const { return sorted_ ? entries_.Count() - first_ : byFolded_.size(); }
  // The entry at position i of the folded order.
  std::uint32_t At(std::size_t i) const {
    return sorted_ ? static_cast<std::uint32_t>(first_ + i) : byFolded_[i];
  }
  // The folded name of entry i, in buffer where it is folded on the way.
  std::string_view Folded(std::uint32_t i, std::string& buffer) const;

  platform::EntryBlock entries_;
  bool listed_ = false;
  bool sorted_ = true;
  std::size_t first_ = 0;                // after a leading "." and ".."
  // Without the order: every name folded, one after another, where each
  // ends, and the indices by folded name.
  std::string folded_;
  std::vector<std::size_t> foldedEnds_;
  std::vector<std::uint32_t> byFolded_;  // stable: listing order among equals
};

}  // namespace engine
