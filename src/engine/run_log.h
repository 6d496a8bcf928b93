// The run log: every closed backup window's report appended to
// "Muravelt.log" next to the executable, through "Muravelt.pad".
#pragma once

#include <string>

#include "engine/run_state.h"
#include "platform/string_list.h"

namespace engine {

// "◇◇◇  中断  ◇◇◇" in CP932.
const std::string& AbortMarker();

// Appends the abort marker to reportList when the run was aborted (once per
// report), saves the report to the scratch file, then copies it line by
// line to the log. Throws platform errors; the text files it opened are
// closed again before the error leaves, so a repeat can succeed.
void WriteRunLog(platform::StringList& reportList, RunState& state);

}  // namespace engine
