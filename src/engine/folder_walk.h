// The walk of a backup over a folder list, shared by the run, the dry run and
// verify so that all see the same folders, entries, skips and stops.
//
// Every "DIR" folder that exists is walked in list order, each entry of a
// folder in listing order. A folder gets its report line and is descended
// into; an entry the listing marks (FindData::Issue) gets its report line
// and is passed over; every file goes to the step, as matching when its
// copy on the medium has the same DOS date-time and size (the run passes
// it over), else as differing.
// After each handled entry the view refreshes its gauge and pumps events;
// once RunState::Stopped() the walk ends after the entry in hand.
//
// Passed over with a report line of their own (a cross mark, see
// ReportNotCopied), the walk going on: a source folder that cannot be
// listed; a source entry named like the copy's temporary file; a folder
// whose mirror on the medium is a link or no folder (nothing is written
// through it); the medium's own tree, met as a source folder or as a
// parent of a listed one, so that it is never copied into itself.
//
// Step says what happens on the medium:
//   void MakeFolder(const std::string& destinationFolder);
//     a mirror folder the walk is about to enter that is missing;
//   void FileDiffers(const std::string& sourceFile,
//                    const std::string& destinationFile,
//                    const platform::FindData& entry);
//     a file that differs from the medium's copy (or has none; see
//     MediumHasCopy);
//   void FileMatches(const std::string& sourceFile,
//                    const std::string& destinationFile,
//                    const platform::FindData& entry);
//     a file whose copy has its DOS date-time and size.
// A template, so that the run's step costs no call through a pointer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/run_context.h"
#include "engine/run_state.h"
#include "engine/run_view.h"
#include "platform/entry_block.h"
#include "platform/env.h"

namespace engine {

// Where a listed folder goes: backupDrive + "\" + its last name, such as
// "e:\Data" for "C:\Work\Data" ("e:\" for a drive root).
std::string MirrorFolderOf(const std::string& backupDrive, const std::string& listedFolder);

// The name a copy is written under in its destination folder until it is
// complete. It is short so that folder + "\" + it fits wherever a name
// within the 240-byte limit fits. No source entry of that name (in either
// case) is backed up, so a leftover of a broken copy is never taken for a
// backup.
inline constexpr std::string_view kCopyTempName = "~mvcopy.tmp";
bool IsCopyTempName(std::string_view name);

// How the report line of a folder ends; the lines of entries not backed up
// carry a cross mark and a reason instead.
inline constexpr std::string_view kFolderMarker = " << Dir >>";

class FolderWalk {
  // Why a folder is not entered.
  static constexpr const char* kMediumText = "バックアップ先のメディア";
  static constexpr const char* kMirrorLinkText = "コピー先がリンク";
  static constexpr const char* kMirrorNotFolderText = "コピー先がフォルダでない";
  static constexpr const char* kTempNameText = "一時ファイルの名前";

 public:
  FolderWalk(const RunContext& context, RunState& state, RunView& view)
      : context_(context), state_(state), view_(view) {}

  template <class Step>
  void Walk(Step& step);
  // One folder walked as a listed one into destination, which need not be
  // a mirror folder of the medium (a restore).
  template <class Step>
  void WalkFolder(const std::string& source, const std::string& destination,
                  Step& step);

  // Report lines of a file at the current depth, indent + name + a mark +
  // detail: one copied (detail: its date-time), one not copied (detail: the
  // reason). The latter sets RunState::SomeNotBackedUp and returns the line.
  void ReportCopied(const std::string& name, std::string_view detail);
  std::string ReportNotCopied(const std::string& name, std::string_view reason);

  // Whether the medium had a file or folder of the name of the file last
  // handed to the step, as its skip test found.
  bool MediumHasCopy() const { return mediumHasCopy_; }

 private:
  template <class Step>
  void Folder(const std::string& path, Step& step);
  template <class Step>
  void Tree(const std::string& source, const std::string& destination,
            Step& step);
  // Makes the mirror folder of a folder about to be entered when it is
  // missing; the reason it may not be entered, or nullptr.
  template <class Step>
  const char* PrepareMirror(const std::string& destination, Step& step);

  // Looks up the medium's root once per walk.
  void FindMedium();
  // The folder with identity id, or a parent of path, is the medium's root.
  bool OnMedium(const std::string& path, const platform::FolderId& id);
  bool IsMedium(const std::string& folder);
  enum class Mirror { Missing, Folder, Link, NotFolder };
  Mirror LookUpMirror(const std::string& destination);

  // True, with its folder, when line i of the folder list is a "DIR" line.
  bool ListedFolder(int i, std::string& folder);
  // The entries of source, read whole ("." and ".." may be among them, to
  // be passed over); stops early when the run is stopped. A folder that
  // cannot be read is reported.
  platform::EntryBlock ListFolder(const std::string& source);
  // The medium's copy has entry's DOS date-time and size.
  bool IsSameFile(const std::string& destinationFile,
                  const platform::FindData& entry);
  void ReportListedFolder(const std::string& path);
  void ReportSubfolder(const std::string& name);
  void ReportIssue(const platform::FindData& entry);
  std::string ReportEntry(const std::string& name, std::string_view marker,
                          std::string_view detail = {});
  // A line at depth: indent + name + marker + detail; depth 0 is a listed
  // folder's, whose name is its path, without indent.
  std::string ReportAt(int depth, std::string_view name, std::string_view marker,
                       std::string_view detail);
  // The line of a folder not entered (depth as its own line has it).
  void ReportFolderNotEntered(int depth, std::string_view name,
                              std::string_view reason);

  // folder + "\" + name into path, reusing path's storage.
  static void JoinPath(std::string& path, const std::string& folder,
                       const std::string& name) {
    path.reserve(folder.size() + 1 + name.size());
    path.assign(folder).append(1, '\\').append(name);
  }

  const RunContext context_;
  RunState& state_;
  RunView& view_;
  platform::FindData found_;  // reused by every IsSameFile
  bool mediumHasCopy_ = false;
  bool mediumKnown_ = false;  // mediumId_ is the medium root's
  platform::FolderId mediumId_;
};

template <class Step>
void FolderWalk::Walk(Step& step) {
  FindMedium();
  std::string folder;
  for (int i = 0, count = context_.folderList.Lines.Count(); i < count; ++i) {
    if (!ListedFolder(i, folder)) continue;
    Folder(folder, step);
    if (state_.Stopped()) break;
  }
}

template <class Step>
void FolderWalk::Folder(const std::string& path, Step& step) {
  platform::FolderId id;
  if (!context_.env->FolderIdentity(path, &id)) return;  // no folder
  if (OnMedium(path, id)) {
    ReportFolderNotEntered(0, path, kMediumText);
    return;
  }
  const std::string destination = MirrorFolderOf(context_.backupDrive, path);
  if (const char* reason = PrepareMirror(destination, step)) {
    ReportFolderNotEntered(0, path, reason);
    return;
  }
  ReportListedFolder(path);
  Tree(path, destination, step);
}

template <class Step>
void FolderWalk::WalkFolder(const std::string& source,
                            const std::string& destination, Step& step) {
  if (const char* reason = PrepareMirror(destination, step)) {
    ReportFolderNotEntered(0, source, reason);
    return;
  }
  ReportListedFolder(source);
  Tree(source, destination, step);
}

template <class Step>
const char* FolderWalk::PrepareMirror(const std::string& destination, Step& step) {
  switch (LookUpMirror(destination)) {
    case Mirror::Missing: step.MakeFolder(destination); return nullptr;
    case Mirror::Folder: return nullptr;
    case Mirror::Link: return kMirrorLinkText;
    case Mirror::NotFolder: return kMirrorNotFolderText;
  }
  return nullptr;
}

template <class Step>
void FolderWalk::Tree(const std::string& source,
                      const std::string& destination, Step& step) {
  ++state_.Depth;
  view_.ShowSourceFolder(source);
  view_.ShowDestinationFolder(destination);

  const platform::EntryBlock entries = ListFolder(source);
  platform::FindData entry;  // the one in hand
  std::string sourceItem, destinationItem;
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    if (state_.Stopped()) break;
    entries.Get(i, &entry);
    if (entry.Name == "." || entry.Name == "..") continue;
    JoinPath(destinationItem, destination, entry.Name);
    if (entry.Issue != platform::EntryIssue::None) {
      ReportIssue(entry);
    } else if (IsCopyTempName(entry.Name)) {
      ReportNotCopied(entry.Name, kTempNameText);
    } else if (entry.Attr & platform::faDirectory) {
      JoinPath(sourceItem, source, entry.Name);
      const char* reason = IsMedium(sourceItem) ? kMediumText
                                                : PrepareMirror(destinationItem, step);
      if (reason != nullptr) {
        ReportFolderNotEntered(state_.Depth, entry.Name, reason);
      } else {
        ReportSubfolder(entry.Name);
        Tree(sourceItem, destinationItem, step);
      }
    } else {
      JoinPath(sourceItem, source, entry.Name);
      if (IsSameFile(destinationItem, entry)) {
        step.FileMatches(sourceItem, destinationItem, entry);
      } else {
        view_.ShowFileName(entry.Name);
        step.FileDiffers(sourceItem, destinationItem, entry);
      }
    }
    view_.RefreshGauge();
    view_.PumpEvents();
  }
  --state_.Depth;
}

}  // namespace engine
