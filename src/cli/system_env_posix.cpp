/*
 * Implements SystemEnv on POSIX by wrapping a PosixEnv. The wrapper base gets a raw pointer and
 * env_ owns the object. Drive mapping is handed on to it.
 */
#include <filesystem>

#include "cli/system_env.h"
#include "platform/posix_env.h"

namespace cli {

namespace {

class PosixSystemEnv final : public SystemEnv {
 public:
  // env.get() is read while the parameter still holds the pointer, before it moves into env_.
  explicit PosixSystemEnv(std::unique_ptr<platform::PosixEnv> env)
      : SystemEnv(env.get()), env_(std::move(env)) {}

  std::string AbsoluteHostPath(const std::string& utf8) override {
    std::string host = std::filesystem::absolute(utf8).lexically_normal().string();
    // The root "/" keeps its slash. Any other trailing slash that lexically_normal leaves, as
    // after a final "/" or "..", is dropped.
    if (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
  }

  bool IsFullHostPath(const std::string& utf8) override { return utf8.starts_with('/'); }

  std::optional<std::string> ToDrivePath(const std::string& absoluteUtf8) override {
    return env_->ToDrivePath(absoluteUtf8);
  }

 private:
  std::unique_ptr<platform::PosixEnv> env_;
};

}  // namespace

std::unique_ptr<SystemEnv> NewSystemEnv() {
  return std::make_unique<PosixSystemEnv>(
      platform::NewPosixEnv(platform::DefaultPosixEnvOptions()));
}

}  // namespace cli
