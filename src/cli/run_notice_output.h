// The notice at the end of an automatic run: on the desktop when its
// notification service answers, else on standard output after the report.
#pragma once

#include "desktop/run_notice.h"

namespace cli {

void ShowRunNotice(const desktop::RunFigures& figures);

}  // namespace cli
