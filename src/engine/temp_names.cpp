/*
 * Recognises and makes the temporary names a copy is written under: NewCopyTempName prints the
 * process number's low 24 bits and a per-process counter's low byte as eight lowercase hex digits.
 * IsLeftoverTempName matches that form exactly, IsCopyTempName in either case, and
 * IsThisProcessTempName by its first six digits alone.
 */
#include "engine/temp_names.h"

#include <atomic>
#include <cctype>
#include <cstdio>

#include "platform/cp932.h"
#include "platform/system_choices.h"

namespace engine {

namespace {

// Masked to six hex digits so that, with the counter's two, every run's name stays 15 bytes long.
unsigned ProcessNumber() { return platform::ProcessNumber() & 0xFFFFFFu; }

}  // namespace

bool IsCopyTempName(std::string_view name) {
  if (name.size() == kCopyTempName.size())
    return platform::cp932::AsciiLower(name) == kCopyTempName;
  // A run's own: "~mv" + 8 hex digits + ".tmp".
  if (name.size() != 15) return false;
  const std::string lower = platform::cp932::AsciiLower(name);
  if (lower.compare(0, 3, "~mv") != 0 || lower.compare(11, 4, ".tmp") != 0) return false;
  for (std::size_t i = 3; i < 11; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(lower[i]))) return false;
  return true;
}

bool IsLeftoverTempName(std::string_view name) {
  if (name == kCopyTempName) return true;
  if (name.size() != 15 || !name.starts_with("~mv") || !name.ends_with(".tmp")) return false;
  for (std::size_t i = 3; i < 11; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool IsThisProcessTempName(std::string_view name) {
  char prefix[16];
  // Nine bytes, "~mv" and six digits; the counter byte after them is not checked, so every name
  // this process made matches.
  std::snprintf(prefix, sizeof prefix, "~mv%06x", ProcessNumber());
  return name.size() == 15 && name.starts_with(prefix) && name.ends_with(".tmp");
}

std::string NewCopyTempName() {
  static std::atomic<unsigned> counter{0};
  char name[32];
  std::snprintf(name, sizeof name, "~mv%06x%02x.tmp", ProcessNumber(), counter++ & 0xFFu);
  return name;
}

}  // namespace engine
