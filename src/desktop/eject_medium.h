// Safe removal of a medium: what was written to it put on it, then the
// system asked to let go of it (Linux: udisks2 unmounts its file system and
// powers its drive off; Windows: the device is ejected), so that it can be
// pulled out without loss.
#pragma once

#include <string>

#include "platform/env.h"

namespace desktop {

struct EjectOutcome {
  bool ok = false;
  // CP932, for the user: when !ok, one sentence that names the drive and
  // why the medium was not let go of, the system's reason in words (a
  // notice or a message shows it as it stands); when ok, empty, or a remark
  // on what the system could not do once the medium was safe (its drive not
  // powered off).
  std::string reason;
};

// Ejects the medium of drive letter (either case).
EjectOutcome EjectMedium(platform::Env* env, char letter);

}  // namespace desktop
