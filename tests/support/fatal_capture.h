// For death tests of FatalError: the beep and the message dialog are
// written to standard error in UTF-8, so that EXPECT_EXIT can match them,
// and the test's temporary drives are removed before the process ends
// (no destructor runs then).
#pragma once

#include <string>

#include "platform/dialogs.h"
#include "platform/env.h"
#include "scoped_env.h"
#include "text_forms.h"

namespace testing_support {

class FatalCapture : public platform::EnvWrapper {
 public:
  // Wraps the current Env; cleanupRoot is removed when the dialog shows.
  explicit FatalCapture(std::string cleanupRoot = {});
  ~FatalCapture() override;
  FatalCapture(const FatalCapture&) = delete;
  FatalCapture& operator=(const FatalCapture&) = delete;

  void Beep() override;

 private:
  ScopedEnv installed_;
  platform::MessageDialogHook previousHook_;
};

// The regular expression for the standard error of a fatal end with
// message (UTF-8): the beep, then the error dialog with its text.
std::string FatalOutput(const std::string& messageUtf8);

}  // namespace testing_support

// Expects statement to end the process through FatalError with
// messageUtf8, in a child process; the child's drives are cleaned up.
#define EXPECT_FATAL(drives, statement, messageUtf8)                        \
  do {                                                                      \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                         \
    EXPECT_EXIT(                                                            \
        {                                                                   \
          ::testing_support::FatalCapture fatalCapture((drives).Root());    \
          statement;                                                        \
        },                                                                  \
        ::testing::ExitedWithCode(EXIT_FAILURE),                            \
        ::testing_support::FatalOutput(messageUtf8));                       \
  } while (false)
