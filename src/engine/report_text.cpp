/*
 * Rewrites a report line so that no control byte is left in it.
 */
#include "engine/report_text.h"

#include <algorithm>

namespace engine {

namespace {
bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}
}  // namespace

std::string VisibleReportText(std::string_view text) {
  const auto controls = std::count_if(text.begin(), text.end(), IsControl);
  std::string visible;
  // Each control byte grows by one byte, so this is the exact size.
  visible.reserve(text.size() + static_cast<std::size_t>(controls));
  for (const char c : text) {
    if (!IsControl(c)) {
      visible += c;
      continue;
    }
    visible += '^';
    // XOR 0x40 gives the caret letter: 0x1A becomes 'Z', and 0x7F becomes '?'.
    visible += static_cast<char>(static_cast<unsigned char>(c) ^ 0x40);
  }
  return visible;
}

}  // namespace engine
