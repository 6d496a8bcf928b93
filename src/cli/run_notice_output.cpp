/*
 * Shows the end-of-run notice on the desktop; when ShowDesktopNotice reports failure, writes its
 * title and body to standard output after a blank line.
 */
#include "cli/run_notice_output.h"

#include <cstdio>

#include "cli/terminal_output.h"
#include "desktop/desktop_notice.h"

namespace cli {

void ShowRunNotice(const desktop::RunFigures& figures) {
  const desktop::RunNotice notice = desktop::NoticeOfRun(figures);
  if (desktop::ShowDesktopNotice(notice.titleUtf8, notice.bodyUtf8)) return;
  WriteText(stdout, "\n" + notice.titleUtf8 + "\n" + notice.bodyUtf8 + "\n");
  std::fflush(stdout);
}

}  // namespace cli
