// The walk of a backup over FolderList, shared by the run and the dry run so
// that both see the same folders, entries, skips and stops.
//
// Every "DIR" folder that exists is walked in list order, each entry of a
// folder in listing order. A folder gets its report line and is descended
// into; an entry the listing marks (FindData::Issue) gets its report line
// and is passed over; a file whose copy on the medium has the same DOS
// date-time and size is passed over; every other file goes to the step.
// After each handled entry the view refreshes its gauge and pumps events;
// once RunState::Stopped() the walk ends after the entry in hand.
//
// Step says what happens on the medium:
//   void MakeFolder(const std::string& destinationFolder);
//     a mirror folder the walk is about to enter, which may be missing;
//   void FileDiffers(const std::string& sourceFile,
//                    const std::string& destinationFile,
//                    const platform::FindData& entry);
//     a file that differs from the medium's copy (or has none).
// A template, so that the run's step costs no call through a pointer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/folder_list.h"
#include "engine/run_state.h"
#include "engine/run_view.h"
#include "platform/env.h"

namespace engine {

// Where a listed folder goes: BackupDrive + "\" + its last name, such as
// "e:\Data" for "C:\Work\Data" ("e:\" for a drive root).
std::string MirrorFolderOf(const std::string& listedFolder);

class FolderWalk {
 public:
  FolderWalk(RunState& state, RunView& view) : state_(state), view_(view) {}

  template <class Step>
  void Walk(Step& step);

  // Report lines of a file at the current depth, indent + name + a mark +
  // detail: one copied (detail: its date-time), one not copied (detail: the
  // reason). The latter returns the line.
  void ReportCopied(const std::string& name, std::string_view detail);
  std::string ReportNotCopied(const std::string& name, std::string_view reason);

 private:
  template <class Step>
  void Folder(const std::string& path, Step& step);
  template <class Step>
  void Tree(const std::string& source, const std::string& destination,
            Step& step);

  // True, with its folder, when line i of FolderList is a "DIR" line.
  bool ListedFolder(int i, std::string& folder);
  // The entries of source, without "." and "..", read whole; stops early
  // when the run is stopped.
  std::vector<platform::FindData> ListFolder(const std::string& source);
  // The medium's copy has entry's DOS date-time and size.
  bool IsSameFile(const std::string& destinationFile,
                  const platform::FindData& entry);
  void ReportListedFolder(const std::string& path);
  void ReportSubfolder(const std::string& name);
  void ReportIssue(const platform::FindData& entry);
  std::string ReportEntry(const std::string& name, std::string_view marker,
                          std::string_view detail = {});

  // folder + "\" + name into path, reusing path's storage.
  static void JoinPath(std::string& path, const std::string& folder,
                       const std::string& name) {
    path.reserve(folder.size() + 1 + name.size());
    path.assign(folder).append(1, '\\').append(name);
  }

  RunState& state_;
  RunView& view_;
  platform::FindData found_;  // reused by every IsSameFile
};

template <class Step>
void FolderWalk::Walk(Step& step) {
  std::string folder;
  for (int i = 0, count = FolderList.Lines.Count(); i < count; ++i) {
    if (!ListedFolder(i, folder)) continue;
    Folder(folder, step);
    if (state_.Stopped()) break;
  }
}

template <class Step>
void FolderWalk::Folder(const std::string& path, Step& step) {
  if (!platform::Env::Default()->DirectoryExists(path)) return;
  ReportListedFolder(path);
  const std::string destination = MirrorFolderOf(path);
  step.MakeFolder(destination);
  Tree(path, destination, step);
}

template <class Step>
void FolderWalk::Tree(const std::string& source,
                      const std::string& destination, Step& step) {
  ++state_.Depth;
  view_.ShowSourceFolder(source);
  view_.ShowDestinationFolder(destination);

  const std::vector<platform::FindData> entries = ListFolder(source);
  std::string sourceItem, destinationItem;
  for (const platform::FindData& entry : entries) {
    if (state_.Stopped()) break;
    JoinPath(destinationItem, destination, entry.Name);
    if (entry.Issue != platform::EntryIssue::None) {
      ReportIssue(entry);
    } else if (entry.Attr & platform::faDirectory) {
      JoinPath(sourceItem, source, entry.Name);
      step.MakeFolder(destinationItem);
      ReportSubfolder(entry.Name);
      Tree(sourceItem, destinationItem, step);
    } else if (!IsSameFile(destinationItem, entry)) {
      JoinPath(sourceItem, source, entry.Name);
      view_.ShowFileName(entry.Name);
      step.FileDiffers(sourceItem, destinationItem, entry);
    }
    view_.RefreshGauge();
    view_.PumpEvents();
  }
  --state_.Depth;
}

}  // namespace engine
