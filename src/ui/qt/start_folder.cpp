/*
 * Works out the start folder as a drive path. It tries the process's working folder first, then
 * the executable's folder, then the root of C, and finally normalises the result through
 * FolderChain.
 */
#include "ui/qt/start_folder.h"

#include <filesystem>
#include <system_error>

#include "FileSub/FileSub.h"
#include "platform/drive_path.h"
#include "platform/errors.h"
#include "platform/posix_env.h"
#include "ui/common/folder_path.h"

namespace ui {

namespace {

// The last element of FolderChain(path) is used as the normal form; an empty chain returns the
// path unchanged.
std::string WithoutTrailingSeparator(const std::string& path) {
  std::vector<std::string> chain = FolderChain(path);
  return chain.empty() ? path : chain.back();
}

// Linux: the working folder is a host path; only the drive table knows
// which drive holds it.
std::string WorkingFolder() {
  // Unwraps any number of EnvWrapper layers to reach the underlying Env; only a PosixEnv can map a
  // host path to a drive, so any other Env gives an empty result and the caller falls back.
  platform::Env* env = platform::Env::Default();
  while (auto* wrapper = dynamic_cast<platform::EnvWrapper*>(env)) env = wrapper->target();
  auto* posix = dynamic_cast<platform::PosixEnv*>(env);
  if (!posix) return {};
  std::error_code error;
  const std::filesystem::path cwd = std::filesystem::current_path(error);
  // The error_code overload does not throw; a failure gives an empty result.
  if (error) return {};
  return posix->ToDrivePath(cwd.string()).value_or(std::string{});
}

}  // namespace

std::string StartFolder() {
  std::string folder = WorkingFolder();
  if (folder.empty()) {
    try {
      // ExeFolder may throw PlatformError; the C root is then the last fallback, so the result is
      // never empty.
      folder = filesub::ExeFolder();
    } catch (const platform::PlatformError&) {
      folder = platform::drive_path::Root('c');
    }
  }
  return WithoutTrailingSeparator(folder);
}

}  // namespace ui
