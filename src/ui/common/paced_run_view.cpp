/*
 * Keeps the latest run values and dirty flags, so that many Show* calls between flushes cost one
 * draw. FlushView then draws the fields, the gauge and only the report lines added since the last
 * flush.
 */
#include "ui/common/paced_run_view.h"

#include "engine/run_log.h"

namespace ui::flows {

void PacedRunView::ShowSourceFolder(const std::string& path) {
  sourceFolder_ = path;
  fieldsDirty_ = true;
}

void PacedRunView::ShowDestinationFolder(const std::string& path) {
  destinationFolder_ = path;
  fieldsDirty_ = true;
}

void PacedRunView::ShowFileName(const std::string& name) {
  fileName_ = name;
  fieldsDirty_ = true;
}

void PacedRunView::RefreshGauge() { gaugeDirty_ = true; }

void PacedRunView::KeepReportLine(const std::string& line) { reportList_.Add(line); }

void PacedRunView::LogReport(engine::RunStatus& state) {
  // Logs once per showing; ClearReported resets logged_ so that the next run is logged again.
  if (logged_) return;
  // The log may add its abort marker to the report.
  engine::WriteRunLog(ProgramContext().env, reportList_, state);
  logged_ = true;
}

void PacedRunView::ClearReported() {
  logged_ = false;
  reportList_.Clear();
  shownLines_ = 0;
  sourceFolder_.clear();
  destinationFolder_.clear();
  fileName_.clear();
  fieldsDirty_ = gaugeDirty_ = false;
}

void PacedRunView::FlushFields() {
  if (fieldsDirty_) {
    DrawFields(sourceFolder_, destinationFolder_, fileName_);
    fieldsDirty_ = false;
  }
}

void PacedRunView::FlushView() {
  FlushFields();
  if (gaugeDirty_) {
    DrawGauge();
    gaugeDirty_ = false;
  }
  if (shownLines_ < reportList_.Count()) {
    DrawReportLines(shownLines_);
    shownLines_ = reportList_.Count();
  }
}

}  // namespace ui::flows
