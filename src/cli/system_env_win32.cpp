/*
 * Implements SystemEnv on Windows over the Win32 Env. Paths are resolved with the wide Win32
 * calls. A full path is one with a drive letter, a colon and a separator. Drive paths go back to
 * the engine with their names in CP932 forms.
 */
#include <windows.h>
#undef DeleteFile

#include "cli/system_env.h"
#include "platform/win32/wide_names.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_env.h"

namespace cli {

namespace {

class Win32SystemEnv final : public SystemEnv {
 public:
  explicit Win32SystemEnv(std::unique_ptr<platform::Env> env)
      : SystemEnv(env.get()), env_(std::move(env)) {}

  std::string AbsoluteHostPath(const std::string& utf8) override {
    std::wstring wide;
    // A name that cannot be converted comes back unchanged, as does one that GetFullPathNameW
    // rejects.
    if (!platform::win32::Utf8ToWide(utf8, &wide)) return utf8;
    std::wstring full(MAX_PATH, L'\0');
    // When the buffer is too small, GetFullPathNameW returns the size it needs, terminator
    // included. The buffer grows to that size and the call is repeated. A result below the buffer
    // size is the length actually written.
    for (;;) {
      const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()),
                                       full.data(), nullptr);
      if (n == 0) return utf8;
      if (n < full.size()) {
        full.resize(n);
        break;
      }
      full.resize(n);
    }
    // Requiring more than three characters keeps a drive root such as "C:\" whole.
    if (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    return platform::win32::WideToUtf8(full);
  }

  bool IsFullHostPath(const std::string& utf8) override {
    return utf8.size() >= 3 && utf8[1] == ':' && (utf8[2] == '\\' || utf8[2] == '/');
  }

  // A drive path already, its names in their CP932 forms; a UNC path
  // (\\server\share) is on no drive.
  std::optional<std::string> ToDrivePath(const std::string& absoluteUtf8) override {
    std::wstring wide;
    // Anything other than letter, colon and backslash gives nullopt, including UNC and relative
    // paths.
    if (absoluteUtf8.size() < 3 || absoluteUtf8[1] != ':' || absoluteUtf8[2] != '\\' ||
        !platform::win32::Utf8ToWide(absoluteUtf8, &wide))
      return std::nullopt;
    return platform::win32::WidePathToCp932(wide);
  }

 private:
  std::unique_ptr<platform::Env> env_;
};

}  // namespace

std::unique_ptr<SystemEnv> NewSystemEnv() {
  return std::make_unique<Win32SystemEnv>(platform::NewWin32Env({}));
}

}  // namespace cli
