// Drive paths found as Windows finds them, on a host whose names differ in
// case: a component that names nothing stands for the entry of its folder
// whose name differs from it only in case (cp932::FoldCase); of several,
// the first in listing order (NameLess).
//
// - Exact first. A call that finds its path asks here only when the path
//   as given names nothing; a call that makes its path asks before and
//   keeps the given name whenever the folder holds it.
// - Nothing is followed: a folder is listed through a descriptor that
//   WritePaths opens, with no link beneath the drive's folder, so a link
//   found under another case is never entered.
// - Kept names: those of the folder listed last and of the kept folders
//   above it, so a backup that goes down a tree and back up lists each
//   folder once. A kept folder is used only while its path names the same
//   folder (device and inode) with the same modification and change times;
//   one renamed, replaced or changed by another program is listed again.
// - The Env's own creates, renames and deletes are applied to the kept
//   names (Added, Removed), the folder's times taken again at its next use;
//   a folder it makes starts out empty without a listing. A change by
//   another program between the two, or within the same tick of a file
//   system whose times are coarse, can go unseen.
// - A call that makes a name takes the folder's names as the check of an
//   earlier call left them, while no copy has been put in place and no
//   folder made in that folder since (Settled): so a copy's existence test,
//   its temporary file and its rename check the folder once. A change by
//   another program while one file is copied can go unseen.
// - Several threads may call at once. A change of the Env's own is marked
//   under way in its folder (Changing) from before its system call until
//   its bookkeeping is done, and a folder whose times changed while one was
//   under way counts as changed by us: so threads that create and rename
//   in one folder never have it listed again for each other's calls. A
//   change by another program while one of ours is under way can go
//   unseen, as between two of ours.
// - What goes unseen is bounded: a name found here is checked with lstat()
//   before it is given out, and a failed check drops the kept names. So a
//   stale listing can only miss an entry made meanwhile, which then gets a
//   file of its own beside it, as it would without the fit; it never makes
//   a call find or replace an entry that is not there.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/drive_paths.h"
#include "platform/posix/write_paths.h"

namespace platform::posix {

class CaseNames {
 public:
  // writePaths opens the folders to list; it must outlive this.
  explicit CaseNames(WritePaths& writePaths) : writePaths_(writePaths) {}

  // Puts into *path, for each component that names nothing, the entry
  // that differs from it only in case. True when *path changed. When
  // folderThere is given, it tells whether path's folder was found to be a
  // folder on the way, as it was given.
  bool Fit(HostPath* path, bool* folderThere = nullptr);
  // As Fit, for a call that makes *path.
  bool FitToMake(HostPath* path);

  // path was made by the Env (a folder when folder), or given another
  // name or deleted.
  void Added(const HostPath& path, bool folder);
  void Removed(const HostPath& path);
  // A copy was put in place at path, or a folder made there: the next call
  // that makes a name in its folder checks the folder again.
  void Settled(const HostPath& path);

  // Marks a change of the Env's own under way in path's folder for its
  // life: made before the system call, ended after Added, Removed or
  // Settled.
  class Changing {
   public:
    Changing(CaseNames& names, const HostPath& path);
    ~Changing();
    Changing(const Changing&) = delete;
    Changing& operator=(const Changing&) = delete;

   private:
    CaseNames& names_;
    std::string folder_;  // empty for a drive's folder
  };

 private:
  struct Name {
    std::string folded;  // cp932::FoldCase of the CP932 name
    std::string cp932;
    std::string host;
  };
  // By folded form, then in listing order: the first of equal folded forms
  // is the one Windows takes.
  struct Order {
    using is_transparent = void;
    bool operator()(const Name& a, const Name& b) const;
    bool operator()(const Name& a, std::string_view folded) const { return a.folded < folded; }
    bool operator()(std::string_view folded, const Name& b) const { return folded < b.folded; }
  };
  // What tells a folder's names unchanged.
  struct Stamp {
    explicit Stamp(const struct stat& st);
    bool SameFolder(const Stamp& other) const { return dev == other.dev && ino == other.ino; }
    bool operator==(const Stamp& other) const;

    dev_t dev;
    ino_t ino;
    struct timespec mtime;
    struct timespec ctime;
  };
  struct Folder {
    std::string host;
    Stamp stamp;
    std::set<Name, Order> names;
    bool changedByUs;  // since stamp was taken
  };

  bool Fit(HostPath* path, bool make, bool* folderThere);
  // The kept names of folder, listed again when they are stale (for a
  // call that makes a name, as the last check left them; see Settled);
  // nullptr with errno set when it cannot be read.
  Folder* NamesOf(const HostPath& folder, bool make);
  // The entry of folder to take for name; empty for none (or the exact one).
  std::string Match(const HostPath& folder, const std::string& name);
  Folder* Kept(const std::string& host);
  void Keep(Folder folder);
  void Forget(const std::string& host);
  bool ChangingIn(const std::string& host) const { return changing_.count(host) != 0; }

  WritePaths& writePaths_;
  std::mutex mutex_;          // guards what follows
  std::vector<Folder> kept_;  // each one holds the next
  std::string checked_;       // the kept folder checked last, until Settled
  std::map<std::string, int> changing_;  // our changes under way, by folder
};

}  // namespace platform::posix
