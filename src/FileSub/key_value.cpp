/*
 * Reduces one folder-list line to an upper-cased key and its value: text from the first ';' is
 * cut, tabs become spaces, bytes up to 0x20 are trimmed from both ends, and the first '=' splits
 * the rest.
 */
#include "FileSub/FileSub.h"

#include <algorithm>
#include <string_view>

#include "platform/cp932.h"

namespace filesub {

void SplitKeyValue(const std::string& line, std::string& key,
                   std::string& value) {
  std::string work = line;  // key or value may be the line itself
  key.clear();
  value.clear();
  if (work.find('\0') != std::string::npos) return;

  const std::size_t comment = work.find(';');
  if (comment == 0) return;
  if (comment != std::string::npos) work.resize(comment);
  std::replace(work.begin(), work.end(), '\t', ' ');

  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  const auto first = std::find_if_not(work.begin(), work.end(), blank);
  const auto last = std::find_if_not(work.rbegin(), work.rend(), blank).base();
  // An empty or all-blank line leaves first at or past last, so both outputs stay empty.
  if (first >= last) return;
  const std::string_view trimmed(&*first, static_cast<std::size_t>(last - first));

  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return;
  key = platform::cp932::AsciiUpper(trimmed.substr(0, equals));
  // Only the key is upper-cased. Example: "Dir=C:\A ; x" is cut to "Dir=C:\A", which gives key
  // "DIR" and value "C:\A".
  value.assign(trimmed.substr(equals + 1, 80));
}

}  // namespace filesub
