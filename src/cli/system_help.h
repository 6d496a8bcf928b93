// The part of the overview that differs between the systems: where the
// program keeps its files, what its drives are and which signals stop a run.
#pragma once

#include <string_view>

namespace cli {

std::string_view SystemHelpText();

}  // namespace cli
