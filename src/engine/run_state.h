// The fields of one backup window's run: its gauge, its status and the
// buffer its copies go through. ResetForRun clears the status for a new
// run; the gauge is set again by StartGauge.
#pragma once

#include "engine/copy_buffer.h"
#include "engine/gauge_state.h"
#include "engine/run_status.h"

namespace engine {

struct RunState : GaugeState, RunStatus {
  CopyBuffer Buffer;
};

}  // namespace engine
