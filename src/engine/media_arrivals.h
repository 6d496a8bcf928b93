// Which media appeared between two looks at the drive table, for backups
// that start on insertion. What the table says when the looks begin is not
// an arrival; a letter that now shows another medium (another root folder)
// is. A medium that is not ready has not arrived yet.
//
// The caller decides when to look: after the system says the mounts changed
// (Linux: the mount table became readable again; Windows: WM_DEVICECHANGE).
#pragma once

#include <vector>

#include "platform/env.h"

namespace engine {

class MediaArrivals {
 public:
  explicit MediaArrivals(platform::Env* env) { Look(env); }

  // The letters of the media that arrived since the last look, in letter
  // order.
  std::vector<char> Look(platform::Env* env);

  // Whatever is at letter counts as arrived at the next look: for a medium
  // that went away while it was in use, which may be back by then.
  void Forget(char letter);

 private:
  struct Seen {
    char letter;
    platform::FolderId root;
    bool operator==(const Seen&) const = default;
  };
  static std::vector<Seen> Table(platform::Env* env);

  std::vector<Seen> seen_;
};

}  // namespace engine
