// The fields of one backup window's run: its gauge and its status.
// ResetForRun clears the status for a new
// run; the gauge is set again by StartGauge.
#pragma once

#include "engine/gauge_state.h"
#include "engine/run_status.h"

namespace engine {

struct RunState : GaugeState, RunStatus {};

}  // namespace engine
