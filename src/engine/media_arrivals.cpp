#include "engine/media_arrivals.h"

#include <algorithm>

#include "platform/drive_path.h"

namespace engine {

std::vector<char> MediaArrivals::Look(platform::Env* env) {
  std::vector<Seen> now;
  for (const platform::DriveInfo& drive : env->Drives()) {
    platform::FolderId root;
    if (env->FolderIdentity(platform::drive_path::Root(drive.letter), &root))
      now.push_back({drive.letter, root});
  }
  std::vector<char> arrived;
  for (const Seen& medium : now)
    if (std::find(seen_.begin(), seen_.end(), medium) == seen_.end())
      arrived.push_back(medium.letter);
  seen_ = std::move(now);
  return arrived;
}

}  // namespace engine
