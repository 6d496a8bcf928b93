/*
 * Keeps one process-wide hook, built on first use, which TellRunEnd calls; setting an empty hook
 * silences it.
 */
#include "ui/common/run_end.h"

#include <utility>

namespace ui::flows {

namespace {
RunEndHook& Hook() {
  static RunEndHook hook;
  return hook;
}
}  // namespace

RunEndHook SetRunEndHook(RunEndHook hook) { return std::exchange(Hook(), std::move(hook)); }

void TellRunEnd(engine::RunOutcome outcome) {
  if (Hook()) Hook()(outcome);
}

}  // namespace ui::flows
