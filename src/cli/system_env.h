// The program's Env, with the host's own folder names that a "list add"
// may be given in.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/env.h"

namespace cli {

class SystemEnv : public platform::EnvWrapper {
 public:
  using EnvWrapper::EnvWrapper;
  // A host folder name (UTF-8) made absolute against the working folder,
  // in the host's own form, without a trailing separator.
  virtual std::string AbsoluteHostPath(const std::string& utf8) = 0;
  // Whether utf8 is a full path in the host's own form: on Linux one from
  // the root, on Windows a drive path with either separator ("C:/Photos").
  virtual bool IsFullHostPath(const std::string& utf8) = 0;
  // The drive path of an absolute host path, its names in their CP932
  // forms; nullopt when no drive holds it.
  virtual std::optional<std::string> ToDrivePath(const std::string& absoluteUtf8) = 0;
};

// The system's Env of the running program. Throws PlatformError when its
// drives cannot be made out (a malformed drive table).
std::unique_ptr<SystemEnv> NewSystemEnv();

}  // namespace cli
