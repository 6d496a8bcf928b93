/*
 * Lists a folder for a pattern by reading every entry up front, through FindFirstFileExW and then
 * the replaceable next-entry call, and drops each entry whose hidden, system or folder bit the
 * mask does not allow. Each kept entry gets its CP932 name, a DOS time kept the drive's way and a
 * size. The entries are then sorted by folded name, with "." and ".." moved in front. A read error
 * that stops the loop early is kept together with the entries already read, and both go into a
 * VectorListing.
 */
#include "platform/win32/listing.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/error_codes.h"
#include "platform/win32/file_times.h"
#include "platform/win32/last_error.h"
#include "platform/win32/paths.h"
#include "platform/win32/wide_names.h"
#include "platform/vector_listing.h"

namespace platform::win32 {

namespace {

// Case-insensitive order: by the folded names (cp932::FoldCase), then
// bytewise, so that names one medium cannot hold apart are neighbours.
// Windows gives no order of its own that holds on every file system.
void SortByName(std::vector<FindData>& entries) {
  // Pairing each entry with its key computes each folded name once, not at every comparison.
  std::vector<std::pair<std::string, FindData>> keyed;
  keyed.reserve(entries.size());
  for (FindData& e : entries) keyed.emplace_back(cp932::FoldCase(e.Name), std::move(e));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second.Name < b.second.Name;
  });
  // keyed holds exactly entries.size() items, so every moved-from entry is overwritten in place.
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = std::move(keyed[i].second);
}

bool MaskAllows(std::int32_t attr, std::int32_t mask) {
  // Only these three bits can exclude an entry: e.g. hidden|directory under mask faDirectory
  // leaves faHidden set, so the entry is dropped, while read-only and archive bits never matter.
  return (attr & (faHidden | faSysFile | faDirectory) & ~mask) == 0;
}

bool IsDots(const std::string& name) { return name == "." || name == ".."; }

FindData EntryOf(const WIN32_FIND_DATAW& found, TimeKeeping keeping) {
  FindData e;
  e.Attr = static_cast<std::int32_t>(found.dwFileAttributes & faAnyFile);
  // The two 32-bit halves make the 100 ns count since 1601 that DosTimeOf turns into a DOS time by
  // the drive's keeping.
  const std::uint64_t t =
      (static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
      found.ftLastWriteTime.dwLowDateTime;
  e.Time = DosTimeOf(t, keeping);
  // Folders report size 0, whatever size Windows gives for them.
  e.Size = (e.Attr & faDirectory)
               ? 0
               : static_cast<std::int64_t>(
                     (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
  e.Name = WideNameToCp932(found.cFileName);
  if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && (e.Attr & faDirectory)) {
    // A junction or link may lead back up the tree.
    e.Issue = EntryIssue::LinkToFolder;
  }
  return e;
}

int FindNext(void* find, void* found) {
  return FindNextFileW(static_cast<HANDLE>(find), static_cast<WIN32_FIND_DATAW*>(found));
}

std::atomic<FindNextCall> findNext{FindNext};

}  // namespace

FindNextCall SetFindNextCall(FindNextCall call) { return findNext.exchange(call); }

std::unique_ptr<Listing> FindEntries(const std::string& pattern, std::int32_t mask) {
  // sep is the last slash or backslash; for "C:*.txt", which has none, the drive's colon at index
  // 1 counts instead.
  std::size_t sep = cp932::LastDelimiter(pattern, "\\/");
  if (sep == std::string::npos && pattern.size() >= 2 && pattern[1] == ':') sep = 1;
  if (sep == std::string::npos) {
    SetError(kErrPathNotFound);
    return nullptr;
  }
  // A pattern ending in a separator, e.g. "C:\dir\", names no entries, so it is "not found" before
  // Windows is asked.
  if (sep + 1 == pattern.size()) {
    SetError(kErrFileNotFound);
    return nullptr;
  }
  std::wstring wide;
  if (!WidePath(pattern, &wide)) return nullptr;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                              nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) {
    SetPathError(pattern);
    return nullptr;
  }
  // pattern[0] is a drive letter, as WidePath has just checked "X:"; | 0x20 makes it lower case.
  const TimeKeeping keeping = TimeKeepingOf(static_cast<char>(pattern[0] | 0x20));
  std::vector<FindData> entries, dots;
  // Loaded once, so a test that swaps the call cannot change it in the middle of a listing.
  const FindNextCall next = findNext.load();
  do {
    FindData e = EntryOf(found, keeping);
    // continue in a do-while still evaluates the condition, so a filtered entry still moves the
    // find forward.
    if (!MaskAllows(e.Attr, mask)) continue;
    (IsDots(e.Name) ? dots : entries).push_back(std::move(e));
  } while (next(h, &found));
  // The end of the folder, or a read that failed (a failing disk).
  const DWORD end = GetLastError();
  // The normal end and a call that left no code both count as a complete listing; any other code
  // is kept as the listing's error.
  const int error =
      end == ERROR_NO_MORE_FILES || end == ERROR_SUCCESS ? 0 : static_cast<int>(end);
  FindClose(h);
  SortByName(entries);
  // Shorter first, which puts "." before "..".
  std::sort(dots.begin(), dots.end(),
            [](const FindData& a, const FindData& b) { return a.Name.size() < b.Name.size(); });
  entries.insert(entries.begin(), std::make_move_iterator(dots.begin()),
                 std::make_move_iterator(dots.end()));
  // When filtering left nothing, the result is "not found", unless a failed read explains the
  // empty result.
  if (entries.empty()) {
    SetError(error == 0 ? kErrFileNotFound : error);
    return nullptr;
  }
  return std::make_unique<VectorListing>(std::move(entries), error);
}

}  // namespace platform::win32
