#include "platform/posix/case_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp932.h"
#include "platform/posix/host_names.h"
#include "platform/posix/write_paths.h"

namespace platform::posix {

namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;
constexpr std::uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
constexpr std::uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT |
                                IN_Q_OVERFLOW;

bool Less(const std::string& a, const std::string& b) { return NameLess(a, b); }

}  // namespace

CaseNames::CaseNames() : inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

CaseNames::~CaseNames() {
  if (inotify_ >= 0) ::close(inotify_);
}

void CaseNames::Drop() {
  for (int wd : watches_) ::inotify_rm_watch(inotify_, wd);
  watches_.clear();
  chain_.clear();
  names_.clear();
  folder_.clear();
}

void CaseNames::Insert(std::vector<Name>& names, std::string host) {
  Name n;
  if (!HostNameToCp932(host, &n.cp932)) return;  // no CP932 name can stand for it
  n.folded = cp932::FoldCase(n.cp932);
  n.host = std::move(host);
  auto at = std::lower_bound(names.begin(), names.end(), n,
                             [](const Name& a, const Name& b) { return Less(a.cp932, b.cp932); });
  if (at != names.end() && at->host == n.host) return;
  names.insert(at, std::move(n));
}

void CaseNames::ApplyEvents() {
  alignas(struct inotify_event) char buf[8192];
  for (;;) {
    const ssize_t got = ::read(inotify_, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // EAGAIN: nothing more
    for (ssize_t at = 0; at < got;) {
      const auto* ev = reinterpret_cast<const struct inotify_event*>(buf + at);
      at += static_cast<ssize_t>(sizeof *ev + ev->len);
      if (folder_.empty()) continue;
      if (ev->mask & IN_Q_OVERFLOW) {
        Drop();
        continue;
      }
      const auto w = std::find(watches_.begin(), watches_.end(), ev->wd);
      if (w == watches_.end()) continue;  // a watch dropped before
      const std::string name = ev->len ? std::string(ev->name) : std::string();
      if (ev->mask & kGone) {
        Drop();
      } else if (w + 1 != watches_.end()) {
        // A folder on the way: only its next step matters.
        if (name == chain_[static_cast<std::size_t>(w - watches_.begin())]) Drop();
      } else if (ev->mask & (IN_CREATE | IN_MOVED_TO)) {
        Insert(names_, name);
      } else {
        names_.erase(std::remove_if(names_.begin(), names_.end(),
                                    [&](const Name& n) { return n.host == name; }),
                     names_.end());
      }
    }
  }
}

bool CaseNames::List(int fd, std::vector<Name>* names) {
  names->clear();
  const int dfd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return false;
  DIR* dir = ::fdopendir(dfd);
  if (dir == nullptr) {
    ::close(dfd);
    return false;
  }
  while (struct dirent* ent = ::readdir(dir)) {
    const std::string_view n(ent->d_name);
    if (n == "." || n == "..") continue;
    Insert(*names, std::string(n));
  }
  ::closedir(dir);
  return true;
}

const std::vector<CaseNames::Name>* CaseNames::NamesOf(const HostPath& path,
                                                      const std::vector<std::string>& steps,
                                                      const std::string& folder, int fd) {
  if (inotify_ < 0 || path.drive->kind == DriveKind::Network) {
    return List(fd, &scratch_) ? &scratch_ : nullptr;
  }
  ApplyEvents();
  if (folder_ == folder) return &names_;
  Drop();
  // Watched first, then listed and checked, so that no change between the
  // walk and the listing goes unseen.
  std::string at = path.drive->hostFolder;
  for (std::size_t i = 0;; ++i) {
    const int wd = ::inotify_add_watch(inotify_, at.c_str(), kWatchMask);
    if (wd < 0) {
      Drop();
      return List(fd, &scratch_) ? &scratch_ : nullptr;
    }
    watches_.push_back(wd);
    if (at == folder) break;
    chain_.push_back(steps[i]);
    if (at.back() != '/') at += '/';
    at += steps[i];
  }
  struct stat byPath, byFd;
  if (!List(fd, &names_) || ::stat(folder.c_str(), &byPath) != 0 || ::fstat(fd, &byFd) != 0 ||
      byPath.st_dev != byFd.st_dev || byPath.st_ino != byFd.st_ino) {
    Drop();
    return List(fd, &scratch_) ? &scratch_ : nullptr;
  }
  folder_ = folder;
  ApplyEvents();
  return folder_ == folder ? &names_ : (List(fd, &scratch_) ? &scratch_ : nullptr);
}

bool CaseNames::Fit(HostPath* path) {
  if (path->depth == 0) return false;
  if (inotify_ >= 0 && !folder_.empty()) {
    ApplyEvents();
    // The kept folder still lies where it was found, linkless: no walk.
    const std::size_t slash = path->host.rfind('/');
    if (!folder_.empty() && path->host.compare(0, slash, folder_) == 0 &&
        (slash == folder_.size() || (folder_ == "/" && slash == 0))) {
      const std::string_view step = std::string_view(path->host).substr(slash + 1);
      std::string cp;
      if (std::any_of(names_.begin(), names_.end(), [&](const Name& n) { return n.host == step; }) ||
          !HostNameToCp932(step, &cp))
        return false;
      const std::string folded = cp932::FoldCase(cp);
      const auto match = std::find_if(names_.begin(), names_.end(),
                                      [&](const Name& n) { return n.folded == folded; });
      if (match == names_.end()) return false;
      path->host.replace(slash + 1, std::string::npos, match->host);
      return true;
    }
  }
  const std::string& base = path->drive->hostFolder;
  const std::size_t skip = base == "/" ? 1 : base.size() + 1;
  std::vector<std::string> steps;
  for (std::string_view rest(path->host.c_str() + std::min(skip, path->host.size()));
       !rest.empty();) {
    const std::size_t slash = rest.find('/');
    steps.emplace_back(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  UniqueFd fd(::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  std::string folder = base;
  bool changed = false;
  std::string cp;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const bool last = k + 1 == steps.size();
    std::string& step = steps[k];
    struct stat st;
    if (last ? ::fstatat(fd.get(), step.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 : false) break;
    if (!last) {
      const int next = ::openat(fd.get(), step.c_str(), kFolderFlags);
      if (next >= 0) {
        fd.reset(next);
        if (folder.back() != '/') folder += '/';
        folder += step;
        continue;
      }
    }
    if (errno != ENOENT || !HostNameToCp932(step, &cp)) break;
    const std::vector<Name>* names = NamesOf(*path, steps, folder, fd.get());
    if (names == nullptr) break;
    const std::string folded = cp932::FoldCase(cp);
    const auto match = std::find_if(names->begin(), names->end(),
                                    [&](const Name& n) { return n.folded == folded; });
    if (match == names->end()) break;
    if (last) {
      step = match->host;
      changed = true;
      break;
    }
    const int next = ::openat(fd.get(), match->host.c_str(), kFolderFlags);
    if (next < 0) break;  // a link, or no folder: never entered
    step = match->host;
    changed = true;
    fd.reset(next);
    if (folder.back() != '/') folder += '/';
    folder += step;
  }
  if (!changed) return false;
  std::string host = base;
  for (const auto& s : steps) {
    if (host.back() != '/') host += '/';
    host += s;
  }
  path->host = std::move(host);
  return true;
}

}  // namespace platform::posix
