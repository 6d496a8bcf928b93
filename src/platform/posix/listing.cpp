#include "platform/posix/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/cp932.h"
#include "platform/error_codes.h"
#include "platform/escaped_names.h"
#include "platform/posix/dos_attributes.h"
#include "platform/posix/host_names.h"
#include "platform/posix/medium_names.h"
#include "platform/posix/parallel_stat.h"
#include "platform/entry_block.h"
#include "platform/vector_listing.h"

namespace platform::posix {

namespace {

bool MaskAllows(std::int32_t attr, std::int32_t mask) {
  return (attr & (faHidden | faSysFile | faDirectory) & ~mask) == 0;
}

// Whether hidden and system must be looked up for mask.
bool WantDosFlags(std::int32_t mask) {
  const std::int32_t both = faHidden | faSysFile;
  return (mask & faSkipDosFlags) == 0 || (mask & both) != both;
}

void FillFromStat(const struct stat& st, Media& media, FindData* e) {
  e->Time = media.TimeOf(st);
  e->Size = S_ISDIR(st.st_mode) ? 0 : st.st_size;
}

void DescribeDanglingLink(const struct stat& linkStat, Media& media, FindData* e) {
  FillFromStat(linkStat, media, e);
  e->Size = 0;
  e->Attr = 0;
  e->Issue = EntryIssue::DanglingLink;
}

// Attributes, time, size and issue of an entry from its (followed) stat;
// hidden and system from hostPath withFlags.
void Describe(const struct stat& st, bool link, const char* hostPath, Media& media,
              bool withFlags, FindData* e) {
  FillFromStat(st, media, e);
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) {
    e->Attr = 0;
    e->Size = 0;
    e->Issue = EntryIssue::SpecialFile;
    return;
  }
  e->Attr = media.AttrOf(st, hostPath, -1, withFlags);
  if (S_ISDIR(st.st_mode) && link) e->Issue = EntryIssue::LinkToFolder;
}

std::unique_ptr<Listing> Single(FindData e) {
  std::vector<FindData> v;
  v.push_back(std::move(e));
  return std::make_unique<VectorListing>(std::move(v));
}

std::unique_ptr<Listing> FindExact(const HostPath& path, std::string_view name,
                                   std::int32_t mask, Media& media, ErrorState& errors) {
  FindData e;
  // An escape may be given in either case; the entry has the form's.
  if (escaped_names::FindMarker(name) == std::string_view::npos) e.Name.assign(name);
  else HostNameToCp932(path.host.substr(path.host.rfind('/') + 1), &e.Name);
  struct stat st;
  if (::lstat(path.host.c_str(), &st) != 0) {
    errors.SetFromErrno(errno, path.host, path.drive->hostFolder);
    return nullptr;
  }
  bool link = S_ISLNK(st.st_mode);
  if (link) {
    struct stat target;
    if (::stat(path.host.c_str(), &target) != 0) {
      DescribeDanglingLink(st, media, &e);
      return Single(std::move(e));
    }
    st = target;
  }
  Describe(st, link, path.host.c_str(), media, WantDosFlags(mask), &e);
  if (!MaskAllows(e.Attr, mask)) {
    errors.Set(kErrFileNotFound);
    return nullptr;
  }
  return Single(std::move(e));
}

// An entry whose stat failed: gone since the folder was read (false), or
// there but unreadable (a folder without search permission, an I/O error).
bool DescribeUnreadable(int statErrno, FindData* e) {
  if (statErrno == ENOENT) return false;
  e->Time = 0;
  e->Size = 0;
  e->Attr = 0;
  e->Issue = EntryIssue::Unreadable;
  e->Error = WindowsCodeOf(statErrno);
  return true;
}

// Describes the entry hostName of the folder dfd (hostPath its full path,
// type its type from the folder) from first, its stat by FirstStat. False
// when it is gone since the folder was read, or is a folder that wantDirs
// leaves out.
bool DescribeFolderEntry(int dfd, const char* hostName, unsigned char type,
                         const StatResult& first, bool wantDirs, const std::string& hostPath,
                         Media& media, bool withFlags, FindData* e) {
  struct stat st = first.st;
  bool link = type == DT_LNK;
  int followErrno = first.error;
  if (type == DT_UNKNOWN) {
    if (first.error != 0) return DescribeUnreadable(first.error, e);
    link = S_ISLNK(st.st_mode);
    if (link && ::fstatat(dfd, hostName, &st, 0) != 0) followErrno = errno;
  }
  if (followErrno != 0) {
    struct stat linkStat = first.st;
    if (!link) return DescribeUnreadable(followErrno, e);
    if (type != DT_UNKNOWN && ::fstatat(dfd, hostName, &linkStat, AT_SYMLINK_NOFOLLOW) != 0)
      return DescribeUnreadable(errno, e);
    DescribeDanglingLink(linkStat, media, e);
    return true;
  }
  if (S_ISDIR(st.st_mode) && !wantDirs) return false;
  Describe(st, link, hostPath.c_str(), media, withFlags, e);
  return true;
}

// The stat an entry of a folder starts with: followed, unless the folder
// did not tell its type, which the link's own stat then tells.
int FirstStat(unsigned char type) { return type == DT_UNKNOWN ? AT_SYMLINK_NOFOLLOW : 0; }

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Entries read from a folder and not yet described, whose stats are made
// together (StatAll): up to kMostPending at a time, the room growing with
// the folder so that a small one costs little memory.
constexpr std::size_t kMostPending = 256;

struct Pending {
  void Grow() {
    const std::size_t room = entries.empty() ? 32 : 2 * entries.size();
    entries.resize(room);
    hostNames.resize(room);
    types.resize(room);
    requests.resize(room);
    results.resize(room);
  }

  std::vector<FindData> entries;  // name and issue so far
  std::vector<std::string> hostNames;
  std::vector<unsigned char> types;
  std::vector<StatRequest> requests;
  std::vector<StatResult> results;
  std::size_t count = 0;
};

// Adds the entries of dir (at folderPath, with its trailing "/") that
// match pattern and fit mask to entries, in the folder's order. The errno
// that cut the reading short (EIO from a failing disk), or 0 at the
// folder's end.
int ReadEntries(DIR* dir, std::string folderPath, std::string_view pattern, std::int32_t mask,
                Media& media, EntryBlock& entries) {
  const bool wantDirs = (mask & faDirectory) != 0;
  const bool withFlags = WantDosFlags(mask);
  const std::size_t base = folderPath.size();
  const int dfd = ::dirfd(dir);
  Pending p;
  p.Grow();
  const auto describe = [&] {
    for (std::size_t i = 0; i < p.count; ++i)
      p.requests[i] = StatRequest{p.hostNames[i].c_str(), FirstStat(p.types[i])};
    StatAll(dfd, p.requests.data(), p.results.data(), p.count);
    for (std::size_t i = 0; i < p.count; ++i) {
      if (withFlags) {
        folderPath.resize(base);
        folderPath += p.hostNames[i];
      }
      FindData& e = p.entries[i];
      if (DescribeFolderEntry(dfd, p.hostNames[i].c_str(), p.types[i], p.results[i], wantDirs,
                              folderPath, media, withFlags, &e) &&
          MaskAllows(e.Attr, mask))
        entries.Add(e);
    }
    p.count = 0;
  };
  int readError = 0;
  for (;;) {
    // readdir gives null at the end and on an error alike.
    errno = 0;
    const struct dirent* ent = ::readdir(dir);
    if (ent == nullptr) {
      if (errno == EINTR) continue;  // the folder's position has not moved
      readError = errno;
      break;
    }
    const char* hostName = ent->d_name;
    if (IsDotOrDotDot(hostName) || (ent->d_type == DT_DIR && !wantDirs)) continue;
    FindData& e = p.entries[p.count];
    e.Time = 0;
    e.Size = 0;
    e.Attr = 0;
    e.Issue = EntryIssue::None;
    e.Error = 0;
    HostNameToCp932(hostName, &e.Name);
    if (!MatchPattern(pattern, e.Name)) continue;
    p.hostNames[p.count].assign(hostName);
    p.types[p.count] = ent->d_type;
    if (++p.count < p.entries.size()) continue;
    if (p.entries.size() < kMostPending) {
      p.Grow();
    } else {
      describe();
    }
  }
  describe();
  return readError;
}

// "." and ".." of the folder dfd, those that match pattern.
void AddDotEntries(int dfd, std::string_view pattern, Media& media, EntryBlock& entries) {
  struct stat st;
  for (const char* name : {".", ".."}) {
    if (!MatchPattern(pattern, name) || ::fstatat(dfd, name, &st, 0) != 0) continue;
    FindData e;
    e.Name = name;
    FillFromStat(st, media, &e);
    e.Attr = BaseAttr(st);
    entries.Add(e);
  }
}

// The order of the entries from first on by NameLess, each name folded
// once: in a large folder the comparisons, not the folding, are what adds
// up.
std::vector<std::uint32_t> NameOrder(const EntryBlock& entries, std::size_t first) {
  std::vector<std::uint32_t> order(entries.Count());
  std::string folded, one;
  std::vector<std::size_t> ends(entries.Count());  // of each folded name in folded
  for (std::uint32_t i = 0; i < order.size(); ++i) {
    order[i] = i;
    if (i >= first) {
      cp932::FoldCaseInto(entries.Name(i), &one);
      folded += one;
    }
    ends[i] = folded.size();
  }
  const auto foldedName = [&](std::uint32_t i) {
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return std::string_view(folded).substr(begin, ends[i] - begin);
  };
  std::sort(order.begin() + static_cast<std::ptrdiff_t>(first), order.end(),
            [&](std::uint32_t a, std::uint32_t b) {
              return FoldedNameLess(foldedName(a), entries.Name(a), foldedName(b),
                                    entries.Name(b));
            });
  return order;
}

DIR* OpenFolder(const HostPath& folder, ErrorState& errors) {
  int dfd = ::open(folder.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) {
    int e = errno;
    errors.SetFromErrno(e, folder.host, folder.drive->hostFolder);
    // A missing folder is 3, not 2, unless its drive is gone.
    if ((e == ENOENT || e == ENOTDIR) && errors.Get() != kErrNotReady)
      errors.Set(kErrPathNotFound);
    return nullptr;
  }
  DIR* dir = ::fdopendir(dfd);
  if (dir == nullptr) {
    errors.Set(WindowsCodeOf(errno));
    ::close(dfd);
  }
  return dir;
}

std::unique_ptr<Listing> FindInFolder(const HostPath& folder, std::string_view pattern,
                                      std::int32_t mask, Media& media, ErrorState& errors) {
  DIR* dir = OpenFolder(folder, errors);
  if (dir == nullptr) return nullptr;
  std::string folderPath = folder.host;
  if (folderPath.back() != '/') folderPath += '/';
  EntryBlock entries;
  if (folder.depth > 0 && (mask & faDirectory) != 0) AddDotEntries(::dirfd(dir), pattern, media, entries);
  const std::size_t dots = entries.Count();
  const int readError = ReadEntries(dir, std::move(folderPath), pattern, mask, media, entries);
  ::closedir(dir);
  const int error = readError == 0 ? 0 : WindowsCodeOf(readError);
  if (entries.Count() == 0) {
    errors.Set(error == 0 ? kErrFileNotFound : error);
    return nullptr;
  }
  std::vector<std::uint32_t> order = NameOrder(entries, dots);
  entries.Reorder(order);
  return std::make_unique<BlockListing>(std::move(entries), error);
}

}  // namespace

std::unique_ptr<Listing> FindEntries(const DriveTable& drives, CaseNames& names,
                                     const std::string& pattern,
                                     std::int32_t mask, Media& media, ErrorState& errors) {
  std::size_t sep = cp932::LastDelimiter(pattern, "\\/");
  if (sep == std::string::npos && pattern.size() >= 2 && pattern[1] == ':') sep = 1;
  if (sep == std::string::npos) {
    errors.Set(kErrPathNotFound);
    return nullptr;
  }
  std::string_view name = std::string_view(pattern).substr(sep + 1);
  if (name.empty()) {
    errors.Set(kErrFileNotFound);
    return nullptr;
  }
  const bool exact = !HasWildcard(name);
  const std::string_view resolved = std::string_view(pattern).substr(0, exact ? pattern.size() : sep + 1);
  HostPath path;
  int error = 0;
  if (!drives.Resolve(resolved, &path, &error)) {
    errors.Set(error);
    return nullptr;
  }
  if (!MediumHoldsNames(path, media)) {
    errors.Set(kErrInvalidName);
    return nullptr;
  }
  auto found = exact ? FindExact(path, name, mask, media, errors)
                     : FindInFolder(path, name, mask, media, errors);
  if (found || !errors.Missing()) return found;
  bool folderThere = false;
  if (!names.Fit(&path, &folderThere)) {
    // A name missing from a folder just looked at: 2, without looking again.
    if (exact && folderThere) errors.Set(kErrFileNotFound);
    return found;
  }
  if (!exact) return FindInFolder(path, name, mask, media, errors);
  std::string cp;
  HostNameToCp932(path.host.substr(path.host.rfind('/') + 1), &cp);
  return FindExact(path, cp, mask, media, errors);
}

}  // namespace platform::posix
