// UTF-8 test paths and arguments for the wide Win32 calls.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/win32/wide_text.h"

namespace testing_support {

// Throws on bytes that are no UTF-8: a test's own text is wrong then.
inline std::wstring WideOf(const std::string& utf8) {
  std::wstring w;
  if (!platform::win32::Utf8ToWide(utf8, &w)) throw std::runtime_error("not UTF-8: " + utf8);
  return w;
}

}  // namespace testing_support
