// The backup window's side of a run, drawn at screen pace: the run's Show*
// calls, RefreshGauge and report lines only note the latest values, and
// FlushView hands the window what changed since the last flush. Each
// toolkit draws the pieces and decides when to flush (PumpEvents).
#pragma once

#include <string>

#include "platform/string_list.h"
#include "ui/common/form_flows.h"

namespace ui::flows {

class PacedRunView : public BackupWindowSide {
 public:
  const platform::StringList& ReportList() const { return reportList_; }

  void ShowSourceFolder(const std::string& path) override;
  void ShowDestinationFolder(const std::string& path) override;
  void ShowFileName(const std::string& name) override;
  void RefreshGauge() override;
  void DrawNow() override { FlushView(); }
  void LogReport(engine::RunStatus& state) override;

 protected:
  void KeepReportLine(const std::string& line) override;
  // Forgets what the last run reported, and that it was logged, at a new
  // showing of the window.
  void ClearReported();
  // Draws the latest fields and gauge, if changed, and the new report lines.
  void FlushView();
  // The three fields alone, for a toolkit to which the gauge (a look at
  // the medium's free space) and a new line cost more than they do.
  void FlushFields();

  // The three fields (CP932), the gauge from the run's state, and the
  // report lines from first to the end of ReportList().
  virtual void DrawFields(const std::string& source, const std::string& destination,
                          const std::string& file) = 0;
  virtual void DrawGauge() = 0;
  virtual void DrawReportLines(int first) = 0;

 private:
  platform::StringList reportList_;
  std::string sourceFolder_;
  std::string destinationFolder_;
  std::string fileName_;
  bool fieldsDirty_ = false;
  bool gaugeDirty_ = false;
  int shownLines_ = 0;
  bool logged_ = false;
};

}  // namespace ui::flows
