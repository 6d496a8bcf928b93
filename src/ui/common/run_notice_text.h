// The texts of the tray's notices, in UTF-8 as notices take them: the end
// of a run (desktop/run_notice.h), a medium that was not backed up on its
// own, a medium taken out.
#pragma once

#include <string>

#include "engine/backup_run.h"
#include "platform/string_list.h"

namespace ui::flows {

struct NoticeText {
  std::string title;  // UTF-8
  std::string body;   // UTF-8
};

// drive: the run's ("f:"); comment: its list's; report: its lines.
NoticeText RunEndNotice(const std::string& drive, const std::string& comment,
                        engine::RunOutcome outcome, const platform::StringList& report);
NoticeText UntrustedNotice(const std::string& drive);
// reasonCp932: EjectOutcome's, when !ok.
NoticeText EjectNotice(const std::string& drive, bool ok, const std::string& reasonCp932);

}  // namespace ui::flows
