#include "engine/media_arrivals.h"

#include <algorithm>

#include "platform/drive_path.h"

namespace engine {

std::vector<MediaArrivals::Seen> MediaArrivals::Table(platform::Env* env) {
  std::vector<Seen> now;
  for (const platform::DriveInfo& drive : env->Drives()) {
    platform::FolderId root;
    if (env->FolderIdentity(platform::drive_path::Root(drive.letter), &root))
      now.push_back({drive.letter, root});
  }
  return now;
}

std::vector<char> MediaArrivals::Look(platform::Env* env) {
  // A medium mounted between the read of the drives and the look at its
  // root may get its volume from the mounts before it, and another one at
  // the next look: only two looks that agree say what is there.
  std::vector<Seen> now = Table(env);
  for (std::vector<Seen> again = Table(env); again != now; again = Table(env))
    now = std::move(again);
  std::vector<char> arrived;
  for (const Seen& medium : now)
    if (std::find(seen_.begin(), seen_.end(), medium) == seen_.end())
      arrived.push_back(medium.letter);
  seen_ = std::move(now);
  return arrived;
}

void MediaArrivals::Forget(char letter) {
  std::erase_if(seen_, [&](const Seen& medium) { return medium.letter == letter; });
}

}  // namespace engine
