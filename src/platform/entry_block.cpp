#include "platform/entry_block.h"

#include <algorithm>
#include <limits>

namespace platform {

void EntryBlock::Add(const FindData& entry) {
  // Host names are at most 255 bytes, and the block of one folder's names
  // far below 4 GiB.
  const std::size_t size =
      std::min<std::size_t>(entry.Name.size(), std::numeric_limits<std::uint16_t>::max());
  // An unreadable entry has no size: its slot keeps the entry's error.
  const std::int64_t sizeOrError =
      entry.Issue == EntryIssue::Unreadable ? entry.Error : entry.Size;
  items_.push_back(Item{sizeOrError, entry.Time, entry.Attr,
                        static_cast<std::uint32_t>(names_.size()),
                        static_cast<std::uint16_t>(size), entry.Issue});
  names_.append(entry.Name, 0, size);
}

void EntryBlock::Get(std::size_t i, FindData* entry) const {
  const Item& item = items_[i];
  entry->Time = item.time;
  const bool unreadable = item.issue == EntryIssue::Unreadable;
  entry->Size = unreadable ? 0 : item.size;
  entry->Error = unreadable ? static_cast<int>(item.size) : 0;
  entry->Attr = item.attr;
  entry->Issue = item.issue;
  entry->Name.assign(names_, item.nameOffset, item.nameSize);
}

void EntryBlock::Reorder(std::vector<std::uint32_t>& order) {
  // In place, one cycle of the permutation at a time: no second copy of
  // the records.
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    const Item first = items_[start];
    std::size_t at = start;
    while (order[at] != start) {
      const std::size_t from = order[at];
      items_[at] = items_[from];
      order[at] = static_cast<std::uint32_t>(at);
      at = from;
    }
    items_[at] = first;
    order[at] = static_cast<std::uint32_t>(at);
  }
}

}  // namespace platform
