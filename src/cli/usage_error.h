// A command line that cannot be carried out; the text names the bad part.
#pragma once

#include <stdexcept>
#include <string>

namespace cli {

class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& utf8Text)
      : std::runtime_error(utf8Text) {}
};

}  // namespace cli
