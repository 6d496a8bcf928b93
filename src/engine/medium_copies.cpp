/*
 * Lists a mirror folder once and answers name look-ups from that listing. Read fills entries_ and
 * either keeps the listing as the search order (sorted_) or has MakeIndex build a stable index by
 * folded name. Find binary-searches that order through Size, At and Folded, which hide which of
 * the two is in use.
 */
#include "engine/medium_copies.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/drive_path.h"

namespace engine {

namespace {

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

}  // namespace

int MediumCopies::Read(platform::Env* env, const std::string& folder, std::int32_t mask) {
  entries_ = platform::EntryBlock();
  listed_ = true;
  folded_.clear();
  foldedEnds_.clear();
  byFolded_.clear();
  std::string pattern;
  platform::drive_path::JoinInto(pattern, folder, "*.*");
  const auto listing = env->FindFirst(pattern, mask);
  const int error = listing ? 0 : env->LastError();
  if (listing && !listing->TakeAll(&entries_)) {
    platform::FindData entry;
    while (listing->Next(&entry)) entries_.Add(entry);
  }
  first_ = 0;
  while (first_ < entries_.Count() && IsDotName(entries_.Name(first_))) ++first_;
  sorted_ = InFoldedOrder();
  if (!sorted_) MakeIndex();
  // A listing that could not be opened reports the error read right after FindFirst, and entries_
  // stays empty.
  return listing ? listing->Error() : error;
}

bool MediumCopies::InFoldedOrder() const {
  std::string previous, current;
  for (std::size_t i = first_; i < entries_.Count(); ++i) {
    // A dot name after first_ would be found by Find, so only the index, which leaves dot names
    // out, can serve.
    if (IsDotName(entries_.Name(i))) return false;
    platform::cp932::FoldCaseInto(entries_.Name(i), &current);
    if (i > first_ && current < previous) return false;
    previous.swap(current);
  }
  return true;
}

void MediumCopies::MakeIndex() {
  foldedEnds_.assign(entries_.Count(), 0);
  std::string folded;
  for (std::uint32_t i = 0; i < entries_.Count(); ++i) {
    if (!IsDotName(entries_.Name(i))) {
      platform::cp932::FoldCaseInto(entries_.Name(i), &folded);
      folded_ += folded;
      byFolded_.push_back(i);
    }
    // Dot names get an empty range, so entry i's folded name always runs from the previous end to
    // its own: folded lengths 2 and 1 give ends 2 and 3, and entry 1 is bytes 2 to 3.
    foldedEnds_[i] = folded_.size();
  }
  std::string a, b;
  std::stable_sort(byFolded_.begin(), byFolded_.end(), [&](std::uint32_t x, std::uint32_t y) {
    return Folded(x, a) < Folded(y, b);
  });
}

std::string_view MediumCopies::Folded(std::uint32_t i, std::string& buffer) const {
  if (!foldedEnds_.empty()) {
    const std::size_t begin = i == 0 ? 0 : foldedEnds_[i - 1];
    return std::string_view(folded_).substr(begin, foldedEnds_[i] - begin);
  }
  platform::cp932::FoldCaseInto(entries_.Name(i), &buffer);
  return buffer;
}

bool MediumCopies::Find(std::string_view name, platform::FindData* found) const {
  std::string folded, buffer;
  platform::cp932::FoldCaseInto(name, &folded);
  // The first position whose folded name is not below name's.
  std::size_t low = 0, high = Size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (Folded(At(middle), buffer) < folded) low = middle + 1;
    else high = middle;
  }
  std::size_t pick = Size();
  // The run of equal folded names is in listing order (the listing itself, or the stable index),
  // so its first entry is the pick when no exact name is there.
  for (std::size_t i = low; i < Size() && Folded(At(i), buffer) == folded; ++i) {
    if (pick == Size()) pick = i;
    // The entry of that very name where there is one, as an exact look-up.
    if (entries_.Name(At(i)) == name) {
      pick = i;
      break;
    }
  }
  if (pick == Size()) return false;
  entries_.Get(At(pick), found);
  return true;
}

}  // namespace engine
