// The visible form of a report line. The text files end a file at 0x1A and
// a line at CR (and lists at LF), so a report line holding such a byte (a
// hand-written comment, a host file name) would be cut in the log or cut
// the blocks after it. Every control byte is shown in caret form instead:
// 0x00..0x1F as "^@".."^_" (0x1A as "^Z", CR as "^M", LF as "^J") and 0x7F
// as "^?". CP932 has no such byte inside a double-byte character, so the
// rest of the text is left as it is.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string VisibleReportText(std::string_view text);

}  // namespace engine
