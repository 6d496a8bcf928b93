/*
 * Installs a message dialog hook that echoes each dialog to standard error and removes
 * cleanupRoot, and builds the regular expression that EXPECT_FATAL matches against that output.
 * The hook it replaces is kept and put back by the destructor.
 */
#include "fatal_capture.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/cp932.h"

namespace testing_support {

FatalCapture::FatalCapture(std::string cleanupRoot)
    : EnvWrapper(platform::Env::Default()), installed_(this) {
  previousHook_ = platform::SetMessageDialogHook(
      [root = std::move(cleanupRoot)](platform::DialogKind kind,
                                      const std::string& text,
                                      platform::DialogButtons buttons) {
        std::fprintf(stderr, "dialog %s %s: %s\n",
                     kind == platform::DialogKind::Error ? "error" : "other",
                     buttons == platform::DialogButtons::Ok ? "ok" : "ok-cancel",
                     platform::cp932::ToUtf8Lossy(text).c_str());
        std::fflush(stderr);
        std::error_code ignored;
        // Errors are ignored, so the dialog still answers Ok when the root is already gone or only
        // partly removed.
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
        return platform::DialogResult::Ok;
      });
}

FatalCapture::~FatalCapture() {
  platform::SetMessageDialogHook(previousHook_);
}

void FatalCapture::Beep() {
  std::fputs("beep\n", stderr);
  std::fflush(stderr);
}

std::string FatalOutput(const std::string& messageUtf8) {
  std::string pattern = "beep\ndialog error ok: _VoSub Error : ";
  for (const char c : messageUtf8) {
    // Each regular expression metacharacter is escaped so that the message matches literally:
    // "a.b" becomes "a\.b".
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
      pattern += '\\';
    pattern += c;
  }
  return pattern + "\n";
}

}  // namespace testing_support
