// Who hears of the end of each run in a backup window: the tray icon, for
// its notice and for taking out a medium backed up on its own.
#pragma once

#include <functional>

#include "engine/backup_run.h"

namespace ui::flows {

// Called once the run has let go of its medium, before any message about
// its end; BackupDrive is the run's drive.
using RunEndHook = std::function<void(engine::RunOutcome)>;

// Returns the previous hook; an empty one hears nothing.
RunEndHook SetRunEndHook(RunEndHook hook);
void TellRunEnd(engine::RunOutcome outcome);

}  // namespace ui::flows
