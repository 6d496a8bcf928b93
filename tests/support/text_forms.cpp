/*
 * Converts test text: UTF-8 literals to std::string, and UTF-8 to CP932 bytes, throwing when a
 * character has no CP932 form.
 */
#include "text_forms.h"

#include <stdexcept>

#include "platform/cp932.h"

namespace testing_support {

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string Cp932(std::string_view utf8) {
  std::string cp932;
  if (!platform::cp932::FromUtf8(utf8, &cp932))
    throw std::invalid_argument("no CP932 form: " + std::string(utf8));
  return cp932;
}

}  // namespace testing_support
