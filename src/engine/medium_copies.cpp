#include "engine/medium_copies.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/drive_path.h"

namespace engine {

void MediumCopies::Read(platform::Env* env, const std::string& folder, std::int32_t mask) {
  entries_ = platform::EntryBlock();
  folded_.clear();
  byFolded_.clear();
  std::string pattern;
  platform::drive_path::JoinInto(pattern, folder, "*.*");
  const auto listing = env->FindFirst(pattern, mask);
  if (!listing) return;
  if (!listing->TakeAll(&entries_)) {
    platform::FindData entry;
    while (listing->Next(&entry)) entries_.Add(entry);
  }
  folded_.reserve(entries_.Names().size());
  folded_.assign(entries_.Names());
  byFolded_.reserve(entries_.Count());
  for (std::uint32_t i = 0; i < entries_.Count(); ++i) {
    const std::string_view name = entries_.Name(i);
    if (name == "." || name == "..") continue;
    const std::string folded = platform::cp932::FoldCase(name);
    folded_.replace(entries_.NameOffset(i), folded.size(), folded);
    byFolded_.push_back(i);
  }
  std::stable_sort(byFolded_.begin(), byFolded_.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return Folded(a) < Folded(b); });
}

// Orders indices by their folded names against a folded name.
struct MediumCopies::ByFolded {
  const MediumCopies* copies;
  bool operator()(std::uint32_t a, std::string_view b) const { return copies->Folded(a) < b; }
  bool operator()(std::string_view a, std::uint32_t b) const { return a < copies->Folded(b); }
};

bool MediumCopies::Find(std::string_view name, platform::FindData* found) const {
  if (byFolded_.empty()) return false;
  const std::string folded = platform::cp932::FoldCase(name);
  const auto [first, end] = std::equal_range(byFolded_.begin(), byFolded_.end(),
                                             std::string_view(folded), ByFolded{this});
  if (first == end) return false;
  // The entry of that very name where there is one, as an exact look-up.
  auto pick = std::find_if(first, end, [&](std::uint32_t i) { return entries_.Name(i) == name; });
  if (pick == end) pick = first;
  entries_.Get(*pick, found);
  return true;
}

}  // namespace engine
