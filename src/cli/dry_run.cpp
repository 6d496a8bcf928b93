#include "cli/dry_run.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FileSub/FileSub.h"
#include "cli/terminal_text.h"
#include "engine/backup_run.h"
#include "engine/folder_list.h"
#include "engine/gauge.h"
#include "engine/run_state.h"
#include "platform/env.h"

namespace cli {

namespace {

// The comparison belongs to a run, which wants a view; nothing is shown.
class SilentView : public engine::RunView {
 public:
  void AddReportLine(const std::string&) override {}
  void ShowSourceFolder(const std::string&) override {}
  void ShowDestinationFolder(const std::string&) override {}
  void ShowFileName(const std::string&) override {}
  void RefreshGauge() override {}
  void PumpEvents() override {}
};

class DryRun {
 public:
  DryRun() : env_(*platform::Env::Default()), run_(state_, view_) {}

  // Walks the "DIR" lines as the run does.
  void Walk() {
    const platform::StringList& lines = engine::FolderList.Lines;
    for (int i = 0; i < lines.Count(); ++i) {
      std::string key;
      std::string value;
      filesub::SplitKeyValue(lines.Get(i), key, value);
      if (key == "DIR") Folder(value);
    }
  }

  void PrintTotal() {
    const std::string drive = ToTerminal(filesub::BackupDrive.Text());
    std::printf("%" PRIu64 " files, %" PRIu64 " bytes to copy", files_, bytes_);
    engine::StartGauge(state_);
    const std::int64_t free = state_.FreeSize;
    if (free < 0) {
      std::printf("; the free space of %s is unknown\n", drive.c_str());
    } else if (bytes_ > static_cast<std::uint64_t>(free)) {
      std::printf("; %" PRId64 " bytes free on %s: does not fit\n", free,
                  drive.c_str());
    } else {
      std::printf("; %" PRId64 " bytes free on %s\n", free, drive.c_str());
    }
  }

 private:
  void Folder(const std::string& path) {
    if (!env_.DirectoryExists(path)) return;
    Tree(path, engine::MirrorFolderOf(path));
  }

  void Tree(const std::string& source, const std::string& destination) {
    std::vector<platform::FindData> entries;
    if (auto listing = env_.FindFirst(source + "\\*.*", platform::faAnyFile)) {
      platform::FindData entry;
      while (listing->Next(&entry)) {
        if (entry.Name != "." && entry.Name != "..") entries.push_back(entry);
      }
    }
    for (const platform::FindData& entry : entries) {
      // The run passes these over with a report line.
      if (entry.Issue != platform::EntryIssue::None) continue;
      const std::string sourceItem = source + "\\" + entry.Name;
      const std::string destinationItem = destination + "\\" + entry.Name;
      if (entry.Attr & platform::faDirectory) {
        Tree(sourceItem, destinationItem);
      } else if (!run_.IsSameFile(destinationItem, entry)) {
        const auto size = static_cast<std::uint32_t>(entry.Size);
        std::printf("%12" PRIu32 "  %s\n", size, ToTerminal(sourceItem).c_str());
        ++files_;
        bytes_ += size;
      }
    }
  }

  platform::Env& env_;
  engine::RunState state_;
  SilentView view_;
  engine::BackupRun run_;
  std::uint64_t files_ = 0;
  std::uint64_t bytes_ = 0;
};

}  // namespace

ExitStatus RunDryRun() {
  DryRun dryRun;
  dryRun.Walk();
  dryRun.PrintTotal();
  return ExitStatus::Complete;
}

}  // namespace cli
