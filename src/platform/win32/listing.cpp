#include "platform/win32/listing.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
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

unsigned char FoldUpper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Case-insensitive order: ASCII letters folded (not the second bytes of
// double-byte characters), then bytewise. Windows gives no order of its
// own that holds on every file system.
bool NameLess(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  bool trail = false;
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    const unsigned char fa = trail ? ca : FoldUpper(ca);
    const unsigned char fb = trail ? cb : FoldUpper(cb);
    if (fa != fb) return fa < fb;
    trail = !trail && cp932::IsLeadByte(ca);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool MaskAllows(std::int32_t attr, std::int32_t mask) {
  return (attr & (faHidden | faSysFile | faDirectory) & ~mask) == 0;
}

bool IsDots(const std::string& name) { return name == "." || name == ".."; }

FindData EntryOf(const WIN32_FIND_DATAW& found, TimeKeeping keeping) {
  FindData e;
  e.Attr = static_cast<std::int32_t>(found.dwFileAttributes & faAnyFile);
  const std::uint64_t t =
      (static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
      found.ftLastWriteTime.dwLowDateTime;
  e.Time = DosTimeOf(t, keeping);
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
  std::size_t sep = cp932::LastDelimiter(pattern, "\\/");
  if (sep == std::string::npos && pattern.size() >= 2 && pattern[1] == ':') sep = 1;
  if (sep == std::string::npos) {
    SetError(kErrPathNotFound);
    return nullptr;
  }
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
  const TimeKeeping keeping = TimeKeepingOf(static_cast<char>(pattern[0] | 0x20));
  std::vector<FindData> entries, dots;
  const FindNextCall next = findNext.load();
  do {
    FindData e = EntryOf(found, keeping);
    if (!MaskAllows(e.Attr, mask)) continue;
    (IsDots(e.Name) ? dots : entries).push_back(std::move(e));
  } while (next(h, &found));
  // The end of the folder, or a read that failed (a failing disk).
  const DWORD end = GetLastError();
  const int error =
      end == ERROR_NO_MORE_FILES || end == ERROR_SUCCESS ? 0 : static_cast<int>(end);
  FindClose(h);
  std::sort(entries.begin(), entries.end(),
            [](const FindData& a, const FindData& b) { return NameLess(a.Name, b.Name); });
  std::sort(dots.begin(), dots.end(),
            [](const FindData& a, const FindData& b) { return a.Name.size() < b.Name.size(); });
  entries.insert(entries.begin(), std::make_move_iterator(dots.begin()),
                 std::make_move_iterator(dots.end()));
  if (entries.empty()) {
    SetError(error == 0 ? kErrFileNotFound : error);
    return nullptr;
  }
  return std::make_unique<VectorListing>(std::move(entries), error);
}

}  // namespace platform::win32
