// The files and bytes the last complete backup of a medium handled, kept
// next to the settings in "muravelt-cli.totals", one medium a line, so that
// the next run of that medium can tell how far it has come and estimate the
// time left. Media are told apart by their comment; an estimate is all this
// serves, so a medium sharing another's comment only makes it rougher.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cli {

struct MediumTotals {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
};

// The totals of the medium with that comment (CP932), if known.
std::optional<MediumTotals> LoadMediumTotals(const std::string& comment);
// Keeps them in place of that medium's earlier ones. A file that cannot be
// written costs only the next estimate, so a failure is passed over.
void StoreMediumTotals(const std::string& comment, const MediumTotals& totals);

}  // namespace cli
