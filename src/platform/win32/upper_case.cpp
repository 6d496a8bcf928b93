// The system's up-case table: LCMapStringEx's upper case without
// LINGUISTIC_CASING follows the file system's rules, locale or not.
#include <windows.h>

#include <string>
#include <utility>

#include "platform/upper_case.h"

namespace platform {

void FillUpperCase(UpperCaseTable& table) {
  for (std::size_t c = 0; c < table.size(); ++c) table[c] = static_cast<char16_t>(c);
  // Two calls around the surrogates, which are no characters on their own.
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  for (const auto [first, last] : {std::pair{0x0001, 0xD7FF}, std::pair{0xE000, 0xFFFF}}) {
    const int count = last - first + 1;
    auto* text = reinterpret_cast<wchar_t*>(table.data() + first);
    std::wstring in(text, static_cast<std::size_t>(count));
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, in.c_str(), count, text, count,
                      nullptr, nullptr, 0) != count)
      in.copy(text, static_cast<std::size_t>(count));  // none folded rather than half
  }
}

}  // namespace platform
