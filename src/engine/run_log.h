// The run log: every run's report appended to "Muravelt.log" next to the
// executable as the run ends, through "Muravelt.pad". A log that has
// reached its bound becomes "Muravelt.old.log" before the next append, so
// that the two hold the latest reports, about twice the bound at most.
//
// Two copies of the program may share the executable's folder: each holds
// "Muravelt.lck" there, opened for itself alone, for the whole append, and
// waits a few seconds for the other copy to let go of it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/run_status.h"
#include "platform/env.h"
#include "platform/errors.h"
#include "platform/string_list.h"

namespace engine {

// The size from which the log moves to the older log's name.
inline constexpr std::int64_t kRunLogBound = std::int64_t{64} << 20;

// The older log, next to "Muravelt.log": read before it.
inline constexpr char kOlderRunLogName[] = "Muravelt.old.log";

// "◇◇◇  中断  ◇◇◇" in CP932.
const std::string& AbortMarker();

// "◇◇◇  前の記録は途中で切れている  ◇◇◇" in CP932: the line before a report
// when the log ended inside a line, as a copy of the program killed while
// it appended leaves it.
const std::string& CutMarker();

// The report was not appended to the log. The text says so and names the
// file that failed and why; when the log could not be put back as it was
// before the append, it says that its end may hold part of the report.
class RunLogError : public platform::PlatformError {
 public:
  RunLogError(const std::string& fileName, const std::string& reason,
              bool logIntact = true);
};

// Appends the abort marker to reportList when the run was aborted (once per
// report), saves the report to the scratch file, then copies it line by
// line to the log: on a line of its own, after the cut marker when the
// log's last line was left open. On failure throws RunLogError, with the
// log as it was before (no part of this report in it) and the text files
// it opened closed again, so that a repeat can succeed and adds the report
// once. The lock and the checks of the log's end go through env.
//
// Before the append, under the same lock, a log of bound bytes or more that
// ends with a whole line is renamed to the older log's name in one step,
// replacing the older log, and the report starts a new log: a report is
// never split between the two, and a kill at any step leaves every report
// before this one in one of them. A log that cannot be renamed takes the
// report all the same; the next append tries again.
void WriteRunLog(platform::Env* env, platform::StringList& reportList, RunStatus& state,
                 std::int64_t bound = kRunLogBound);

}  // namespace engine
