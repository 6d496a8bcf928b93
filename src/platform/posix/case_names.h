// Names found as Windows finds them: a component of a drive path that has
// no exact match stands for the entry of its folder whose name differs
// only in case (cp932::FoldCase); of several, the first in listing order.
//
// - Nothing is followed: the folders are opened one by one from the
//   drive's folder with O_NOFOLLOW, and a link found under another case
//   is never entered.
// - One folder's names are kept (the last one looked at), so a run that
//   looks up every file of a folder lists it once. They stay valid through
//   an inotify watch on every folder from the drive's folder down: a change
//   in the folder itself (our own copies included) is applied to the kept
//   names; anything else (a folder on the way renamed, replaced, deleted,
//   or a lost event) drops them. Without inotify, or on a network drive
//   whose other clients send no events, nothing is kept.
#pragma once

#include <string>
#include <vector>

#include "platform/posix/drive_paths.h"

namespace platform::posix {

class CaseNames {
 public:
  CaseNames();
  ~CaseNames();
  CaseNames(const CaseNames&) = delete;
  CaseNames& operator=(const CaseNames&) = delete;

  // Replaces in path each component that has no exact match by the one
  // that matches it without regard to case. True when path changed. A path in the kept folder costs no
  // call beyond reading the watch's events.
  bool Fit(HostPath* path);

 private:
  struct Name {
    std::string cp932;   // its CP932 form, for the listing order
    std::string folded;  // cp932::FoldCase of it
    std::string host;    // as the folder holds it
  };
  // The names of folder (host path, open as fd, reached from path's drive
  // folder through steps); nullptr when it cannot be read.
  const std::vector<Name>* NamesOf(const HostPath& path, const std::vector<std::string>& steps,
                                   const std::string& folder, int fd);
  static bool List(int fd, std::vector<Name>* names);
  static void Insert(std::vector<Name>& names, std::string host);
  void ApplyEvents();
  void Drop();

  int inotify_ = -1;
  std::string folder_;              // whose names are kept; empty for none
  std::vector<int> watches_;        // from the drive's folder down to folder_
  std::vector<std::string> chain_;  // the step below each watched folder but the last
  std::vector<Name> names_;     // in listing order
  std::vector<Name> scratch_;   // names listed without keeping them
};

}  // namespace platform::posix
