// What a report line (report_writer.h) tells of its entry, read from its
// marker.
#pragma once

#include <string_view>

namespace cli {

// Note: a remark on an entry that was backed up (" ※").
enum class ReportLineKind { Copied, NotBackedUp, Note, Other };

// line: CP932, as the view keeps it.
ReportLineKind KindOfReportLine(std::string_view line);

}  // namespace cli
