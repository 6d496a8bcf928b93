/*
 * Keeps listings of host folders, each name held as on disk, in CP932 and case-folded, so that a
 * path whose last name differs from an existing one only in case can be rewritten to the name on
 * disk. Fit lists the parent folder through NamesOf, and fits the parent itself first when it is
 * missing. NamesOf reuses a kept listing while the folder's stat stamp is unchanged, or changed
 * only by the Env's own work (Changing, Added, Removed); otherwise it reads the folder again.
 * Public members take mutex_; the private Fit, NamesOf, Match, Kept, Keep and Forget expect it
 * held.
 */
#include "platform/posix/case_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp932.h"
#include "platform/posix/host_names.h"

namespace platform::posix {

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The slash is added only when missing, so "/" and "a" give "/a", not "//a".
std::string Child(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

// With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole string is returned.
std::string NameOf(const std::string& host) { return host.substr(host.rfind('/') + 1); }

// Whether folder lies above path.
bool Above(const std::string& folder, const std::string& path) {
  // "/a" is above "/a/b" but not above "/ab" or "/a"; "/" is above every longer path.
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         (folder == "/" || path[folder.size()] == '/');
}

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

}  // namespace

bool CaseNames::Order::operator()(const Name& a, const Name& b) const {
  // Names folding alike sort together, which lets equal_range find all case variants; NameLess
  // orders them among themselves.
  if (a.folded != b.folded) return a.folded < b.folded;
  return NameLess(a.cp932, b.cp932);
}

CaseNames::Stamp::Stamp(const struct stat& st)
    : dev(st.st_dev), ino(st.st_ino), mtime(st.st_mtim), ctime(st.st_ctim) {}

// Beyond SameFolder, both times must match to the nanosecond.
bool CaseNames::Stamp::operator==(const Stamp& other) const {
  return SameFolder(other) && SameTime(mtime, other.mtime) && SameTime(ctime, other.ctime);
}

bool CaseNames::Fit(HostPath* path, bool* folderThere) {
  std::lock_guard<std::mutex> lock(mutex_);
  return Fit(path, false, folderThere);
}

// make lets NamesOf trust the listing of checked_ without a stat.
bool CaseNames::FitToMake(HostPath* path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return Fit(path, true, nullptr);
}

void CaseNames::Settled(const HostPath& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The next FitToMake under that parent stats the folder again.
  if (path.depth > 0 && checked_ == HostParentOf(path.host)) checked_.clear();
}

CaseNames::Changing::Changing(CaseNames& names, const HostPath& path) : names_(names) {
  // With depth 0, folder_ stays empty and the destructor does nothing.
  if (path.depth == 0) return;
  folder_ = HostParentOf(path.host);
  std::lock_guard<std::mutex> lock(names_.mutex_);
  ++names_.changing_[folder_];
}

CaseNames::Changing::~Changing() {
  if (folder_.empty()) return;
  std::lock_guard<std::mutex> lock(names_.mutex_);
  const auto it = names_.changing_.find(folder_);
  if (it == names_.changing_.end()) return;
  // The folder's new times are its own until they are taken again.
  if (Folder* kept = names_.Kept(folder_)) kept->changedByUs = true;
  if (--it->second == 0) names_.changing_.erase(it);
}

bool CaseNames::Fit(HostPath* path, bool make, bool* folderThere) {
  if (folderThere != nullptr) *folderThere = false;
  // A depth-0 path has no parent to list.
  if (path->depth == 0) return false;
  HostPath folder{HostParentOf(path->host), path->drive, path->depth - 1};
  bool folderFitted = false;
  if (NamesOf(folder, make) == nullptr) {
    if (errno != ENOENT && errno != ENOTDIR) return false;
    if (!Fit(&folder, false, nullptr) || NamesOf(folder, make) == nullptr) return false;
    folderFitted = true;
  } else if (folderThere != nullptr) {
    *folderThere = true;
  }
  std::string name = NameOf(path->host);
  std::string match = Match(folder, name);
  // Once the parent has been fitted, the path is rewritten even without a match, since its folder
  // part changed. Example: for "/A/b" with "/a/B" on disk, listing "/A" fails with ENOENT, "/A"
  // fits to "/a", and "b" matches "B", giving "/a/B".
  if (match.empty() && !folderFitted) return false;
  path->host = Child(folder.host, match.empty() ? name : match);
  return true;
}

std::string CaseNames::Match(const HostPath& folder, const std::string& name) {
  Folder* kept = Kept(folder.host);
  std::string cp;
  if (kept == nullptr) return {};
  HostNameToCp932(name, &cp);
  const std::string folded = cp932::FoldCase(cp);
  const auto [first, end] = kept->names.equal_range(std::string_view(folded));
  // No listing, no name folding alike, or the exact name already listed: nothing to rewrite.
  if (first == end ||
      std::any_of(first, end, [&](const Name& n) { return n.host == name; }))
    return {};
  // The kept names may be older than the folder: the exact name first, and
  // the match only while it is there.
  struct stat st;
  // The exact name exists on disk though not yet listed, so it is kept as given.
  if (::lstat(Child(folder.host, name).c_str(), &st) == 0) return {};
  std::string match = first->host;
  // A listed match that is gone means the listing is stale: it is dropped, and the next use reads
  // the folder again.
  if (::lstat(Child(folder.host, match).c_str(), &st) != 0) {
    Forget(folder.host);
    return {};
  }
  return match;
}

CaseNames::Folder* CaseNames::NamesOf(const HostPath& folder, bool make) {
  Folder* kept = Kept(folder.host);
  // Only FitToMake skips the stat, and only for the folder last checked.
  if (make && kept != nullptr && checked_ == folder.host) return kept;
  struct stat st;
  if (::stat(folder.host.c_str(), &st) != 0) return nullptr;
  // After a change of the Env's own, the folder's new times are taken at
  // its next use, which saves a call per change; one under way on another
  // thread may have changed them already.
  if (kept != nullptr && (kept->stamp == Stamp(st) ||
                          ((kept->changedByUs || ChangingIn(folder.host)) &&
                           kept->stamp.SameFolder(Stamp(st))))) {
    // The current times become the stamp, so the next use compares against them.
    kept->stamp = Stamp(st);
    kept->changedByUs = false;
    checked_ = folder.host;
    return kept;
  }

  // The stamp comes from fstat on the opened folder, so it belongs to what is listed, not to the
  // earlier stat.
  const int fd = writePaths_.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::fstat(fd, &st) != 0) {
    // UniqueFd closes the descriptor on these failures; after fdopendir succeeds, closedir owns
    // it.
    UniqueFd closed(fd);
    return nullptr;
  }
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    UniqueFd closed(fd);
    return nullptr;
  }
  Folder listed{folder.host, Stamp(st), {}, false};
  // One Name is reused for every entry; insert copies it.
  Name n;
  while (struct dirent* ent = ::readdir(dir)) {
    if (IsDotOrDotDot(ent->d_name)) continue;
    HostNameToCp932(ent->d_name, &n.cp932);
    n.folded = cp932::FoldCase(n.cp932);
    n.host = ent->d_name;
    listed.names.insert(n);
  }
  ::closedir(dir);
  // Keep places the new listing last, hence kept_.back().
  Keep(std::move(listed));
  checked_ = folder.host;
  return &kept_.back();
}

void CaseNames::Added(const HostPath& path, bool folder) {
  if (path.depth == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string parent = HostParentOf(path.host);
  // A name added by the Env goes into the kept listing, and changedByUs lets the folder's changed
  // stamp be accepted on its next use.
  if (Folder* kept = Kept(parent)) {
    Name n;
    n.host = NameOf(path.host);
    HostNameToCp932(n.host, &n.cp932);
    n.folded = cp932::FoldCase(n.cp932);
    kept->names.insert(std::move(n));
    kept->changedByUs = true;
  }
  struct stat st;
  // A new folder is kept with an empty listing and its current stamp.
  if (folder && ::lstat(path.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    Keep(Folder{path.host, Stamp(st), {}, false});
}

void CaseNames::Removed(const HostPath& path) {
  if (path.depth == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  Folder* kept = Kept(HostParentOf(path.host));
  if (kept == nullptr) return;
  kept->changedByUs = true;
  const std::string name = NameOf(path.host);
  std::string cp;
  HostNameToCp932(name, &cp);
  const auto [first, end] = kept->names.equal_range(std::string_view(cp932::FoldCase(cp)));
  // Only the entry with the exact host name is erased; other names folding alike stay.
  const auto it = std::find_if(first, end, [&](const Name& n) { return n.host == name; });
  if (it != end) kept->names.erase(it);
}

CaseNames::Folder* CaseNames::Kept(const std::string& host) {
  for (Folder& f : kept_) {
    if (f.host == host) return &f;
  }
  return nullptr;
}

// Keeps only the folders above the new one, so kept_ is a chain of ancestors. Keeping "/a/c"
// beside "/a" and "/a/b" drops "/a/b"; an earlier entry of the same folder is dropped too, since
// no folder is above itself.
void CaseNames::Keep(Folder folder) {
  kept_.erase(std::remove_if(kept_.begin(), kept_.end(),
                             [&](const Folder& f) { return !Above(f.host, folder.host); }),
              kept_.end());
  kept_.push_back(std::move(folder));
}

void CaseNames::Forget(const std::string& host) {
  // checked_ is cleared, so a forgotten folder is never reused without a stat.
  if (checked_ == host) checked_.clear();
  kept_.erase(std::remove_if(kept_.begin(), kept_.end(),
                             [&](const Folder& f) { return f.host == host; }),
              kept_.end());
}

}  // namespace platform::posix
