// The texts of the tray's notices (CP932): the end of a run, a medium that
// was not backed up on its own, a medium taken out.
#pragma once

#include <string>

#include "engine/backup_run.h"
#include "platform/string_list.h"

namespace ui::flows {

struct NoticeText {
  std::string title;
  std::string body;
};

struct RunFigures {
  int copied = 0;    // the report's " ★" lines
  int problems = 0;  // the others with a "×": entries not backed up, a failed write
};
RunFigures CountFigures(const platform::StringList& report);

// drive: the run's ("f:"); comment: its list's. ejecting: the medium is
// being taken out next.
NoticeText RunEndNotice(const std::string& drive, const std::string& comment,
                        engine::RunOutcome outcome, const RunFigures& figures, bool ejecting);
NoticeText UntrustedNotice(const std::string& drive);
NoticeText EjectNotice(const std::string& drive, bool ok, const std::string& reason);

}  // namespace ui::flows
