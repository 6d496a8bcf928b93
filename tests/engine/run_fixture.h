// Runs on temporary drives: sources on c:, the medium on e:, the clock at
// 2004-01-24 10:15:30.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "FileSub/FileSub.h"
#include "engine/backup_run.h"
#include "engine/folder_list.h"
#include "platform/date_time.h"
#include "platform/env.h"
#include "recording_view.h"
#include "temp_drives.h"

namespace engine_tests {

inline const platform::DateTime kRunTime{2004, 1, 24, 10, 15, 30};
inline const platform::DateTime kFileTime{2004, 1, 20, 9, 0, 0};

class RunFixture : public ::testing::Test {
 protected:
  RunFixture() {
    drives_.Map('e');
    drives_.SetClock(kRunTime);
    filesub::SetBackupDrive("e:");
    engine::FolderList.Lines.Clear();
    engine::FolderList.Comment.clear();
  }

  void List(std::initializer_list<const char*> lines) {
    for (const char* line : lines) engine::FolderList.Lines.Add(line);
  }

  // A file on c: (relative UTF-8 host path) last written at time.
  void Source(const std::string& relative, const std::string& content,
              const platform::DateTime& time = kFileTime) {
    const std::string path = drives_.Host('c', relative);
    testing_support::WriteHostFile(path, content);
    testing_support::SetHostMTime(path, time);
  }

  std::string Medium(const std::string& relative) const {
    return testing_support::ReadHostFile(drives_.Host('e', relative));
  }

  // The world the front ends hand a run: the Env installed now, the
  // backup drive and the folder list.
  static engine::RunContext Context() {
    return {platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList};
  }

  // One run with a fresh state, as a fresh window showing gives it; the
  // view is kept for the checks.
  engine::RunOutcome Run(int abortAtPump = 0) {
    state_ = std::make_unique<engine::RunState>();
    view_ = std::make_unique<testing_support::RecordingView>(*state_, abortAtPump);
    engine::BackupRun run(Context(), *state_, *view_);
    return run.RunBackup();
  }

  // The same through env with that many workers, onto e:.
  engine::RunOutcome RunWith(platform::Env* env, int workers) {
    state_ = std::make_unique<engine::RunState>();
    view_ = std::make_unique<testing_support::RecordingView>(*state_, 0);
    const engine::RunContext context{env, "e:", engine::FolderList, workers};
    engine::BackupRun run(context, *state_, *view_);
    return run.RunBackup();
  }

  // The report lines after the empty line and the header.
  std::vector<std::string> Body() const {
    return std::vector<std::string>(view_->lines.begin() + 2, view_->lines.end());
  }

  // The listing entry of a drive path.
  platform::FindData Find(const std::string& path) const {
    platform::FindData entry;
    const auto listing = platform::Env::Default()->FindFirst(path, platform::faAnyFile);
    if (!listing || !listing->Next(&entry)) ADD_FAILURE() << "no entry " << path;
    return entry;
  }

  // Whether a temporary file of a copy is left in folder ("e:\\Data").
  static bool TempLeftIn(const std::string& folder) {
    const auto listing = platform::Env::Default()->FindFirst(folder + "\\*.*", platform::faAnyFile);
    platform::FindData entry;
    while (listing && listing->Next(&entry))
      if (engine::IsCopyTempName(entry.Name)) return true;
    return false;
  }

  testing_support::TempDrives drives_;
  std::unique_ptr<engine::RunState> state_;
  std::unique_ptr<testing_support::RecordingView> view_;
};

}  // namespace engine_tests
