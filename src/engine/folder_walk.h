// The walk of a backup over a folder list, shared by the run, the dry run
// and verify so that all see the same folders, entries, skips and stops.
//
// Every "DIR" folder that exists is walked in list order, each entry of a
// folder in listing order. A folder gets its report line and is descended
// into; an entry the listing marks (FindData::Issue) gets its report line
// and is passed over; every file goes to the step, as matching when its
// copy on the medium has the same DOS date-time and size, else as
// differing. After each handled entry the view refreshes its gauge and
// pumps events; once RunStatus::Stopped() the walk ends after the entry in
// hand.
//
// The copies of a folder's files are found in one listing of its mirror,
// read at the folder's first file (medium_copies.h); a file that listing
// lacks is looked up on the medium on its own, which also tells a name the
// medium cannot hold.
//
// Passed over with a report line of their own (a cross mark), the walk
// going on: a listed folder that cannot be looked at for a reason other
// than not being there; a source folder that cannot be listed (one whose
// listing fails part way, as on a failing disk, gets that line before the
// entries read until then, which are walked); an entry whose name
// differs only in case from the one before it in listing order (the
// medium, as Windows, holds one of them: the first, whose name has the
// lower bytes where case differs); a source entry named
// like the copy's temporary file; an entry whose name the medium's file
// system cannot hold (the Env's look-up of its copy fails with 123); a
// folder whose mirror on the medium is a link or no folder (nothing is
// written through it); a listed folder whose mirror another listed folder
// walked before it uses (their last names fold alike, as the medium folds
// them: the two would replace each other's files), its line naming that
// one (the same folder listed again is passed over without a line: its
// files are on the medium through the first); the medium's own
// tree, met as a source folder or as a parent of a listed one, so that it
// is never copied into itself.
//
// A mirror folder whose listing fails for a reason other than not being
// there or being refused (an I/O error of a failing medium) stops the walk
// as a failing copy does (RunStatus::WriteFailed), with a line for the file
// in hand.
//
// A run's walk (GuardMedium) writes only onto the medium it started with:
// before each listed folder and before its step makes a mirror folder, it
// looks at the medium's root again; when no folder or another one is
// there (a medium pulled, or its bare mount-point folder left behind), it
// reports the folder in hand as not entered and stops the run as a full
// medium does (RunStatus::WriteFailed).
//
// The protocol between the walk and its step is one way: the walk calls
// the step, hands it all it knows of the file in hand, and the step never
// calls the walk. Its calls, in the order of the tree:
//
//   step.OnMissingFolder(destinationFolder)
//     the mirror of a folder the walk is about to enter is missing, before
//     the folder's report line; the step may make it (a run) or not (the
//     dry run and verify: its files then show as missing).
//   step.OnFileMatches(file, report)
//     a file whose copy on the medium has its DOS date-time and size.
//   step.OnFileDiffers(file, report)
//     a file whose copy differs or is missing (file.mediumHasCopy tells
//     which), after view.ShowFileName(its name).
//   step.OnFileUnlisted(file, report)  (where the step has it)
//     in place of the two above, for a file the listing of its mirror
//     lacks (a new file, mostly; a folder too large to be listed has its
//     copies looked up by the walk): the step looks its copy up on the
//     medium itself
//     (LookUpCopyOnMedium), and writes the file's line and FileHandled
//     as the walk would have; file.mediumHasCopy is false. Such a step
//     also shows the name of each file it copies (view.ShowFileName)
//     itself, when it gets to it, in place of the walk.
//   step.AfterEntry(report)       (where the step has it)
//     after each handled entry, before the view's turn.
//   step.AfterListedFolder(report)  (where the step has it)
//     after each listed folder walked, before the walk looks at the next
//     one (and at its medium) and before it ends.
//
// A step writes the lines of the file in hand, if any, through report,
// which indents them at the file's depth, now or later in their place
// (ReportWriter::Hold); the walk writes every other line, and the view's
// FileHandled, through the same writer. A step stops the walk only through
// RunStatus (AbortFlag, WriteFailed), which the walk looks at before each
// entry. The view's calls (run_view.h) come from both, on the run's
// thread: the walk's after each entry, the step's as it writes a file's
// lines and while it waits for its copies.
//
// A template over the step, checked by the WalkStep concept, so that the
// run's step costs no call through a pointer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/copy_on_medium.h"
#include "engine/medium_copies.h"
#include "engine/report_writer.h"
#include "engine/run_context.h"
#include "engine/run_status.h"
#include "engine/run_view.h"
#include "engine/temp_names.h"
#include "engine/walked_file.h"
#include "platform/drive_path.h"
#include "platform/entry_block.h"
#include "platform/env.h"
#include "platform/string_list.h"

namespace engine {

// Where a listed folder goes: backupDrive + "\" + its last name, such as
// "e:\Data" for "C:\Work\Data" ("e:\" for a drive root).
std::string MirrorFolderOf(const std::string& backupDrive, const std::string& listedFolder);

// The first "DIR" folder of lines whose mirror is folder's (their last
// names fold alike, as a run compares them); "" when there is none or
// folder itself is listed. A run backs up only the first of such folders.
std::string ListedFolderSharingMirror(const platform::StringList& lines,
                                      const std::string& folder);

// Why a file whose name the medium cannot hold is not copied (defined
// where the CP932 literals are made).
extern const char* const kNameNotHeldText;

// The calls a walk makes on its step (above).
template <class Step>
concept WalkStep = requires(Step& step, const std::string& destinationFolder,
                            const WalkedFile& file, ReportWriter& report) {
  step.OnMissingFolder(destinationFolder);
  step.OnFileMatches(file, report);
  step.OnFileDiffers(file, report);
};

class FolderWalk {
 public:
  FolderWalk(const RunContext& context, RunStatus& state, RunView& view)
      : context_(context), state_(state), view_(view), report_(state, view) {}

  // Every listed folder of the context's folder list into its mirror on
  // the context's backup drive.
  template <WalkStep Step>
  void WalkList(Step& step);
  // One folder walked as a listed one into destination, which need not be
  // a mirror folder of the medium (a restore).
  template <WalkStep Step>
  void WalkFolderInto(const std::string& source, const std::string& destination,
                      Step& step);
  // Has WalkList stop when its medium goes away (above).
  void GuardMedium() { guardMedium_ = true; }
  // When guarding, once WalkList has begun: the medium's root is no longer
  // the folder found at the start (a medium pulled or replaced).
  bool MediumGone();
  // Why a folder or a file is not backed up when its medium has gone.
  static const char* const kMediumGoneText;
  // Has the walk delete the leftovers (IsLeftoverTempName) of earlier
  // runs that it finds in the listings of mirror folders: for a run that
  // holds the medium's lock, so that no other run has a copy in hand
  // there. A leftover of this process's number is passed over.
  void RemoveLeftovers() { removeLeftovers_ = true; }
  // Has the walk pass over source entries named as leftovers without a
  // line: for a restore, whose source is the medium.
  void PassOverLeftovers() { passOverLeftovers_ = true; }

 private:
  // Why a folder or an entry is not entered or copied.
  static const char* const kMediumText;
  static const char* const kTempNameText;
  static const char* const kCaseTwinText;
  // A listed folder walked, by the folded name of its mirror.
  struct MirrorUser {
    std::string folded;
    std::string path;
    platform::FolderId id;
  };
  // The listing orders names by their folded form, so names that differ
  // only in case are neighbours; the first of them is the one backed up.
  static bool SameNameButCase(const std::string& previous, const std::string& name);

  template <WalkStep Step>
  void WalkListedFolder(const std::string& path, Step& step);
  template <WalkStep Step>
  void WalkInto(const std::string& source, const std::string& destination, Step& step);
  template <WalkStep Step>
  void AfterListedFolder(Step& step) {
    if constexpr (requires { step.AfterListedFolder(report_); })
      step.AfterListedFolder(report_);
  }
  template <WalkStep Step>
  void WalkTree(const std::string& source, const std::string& destination, Step& step);
  template <WalkStep Step>
  void WalkSubfolder(const std::string& source, const std::string& destination,
                     const std::string& name, Step& step);
  template <WalkStep Step>
  void HandFile(const std::string& source, const std::string& destination,
                const platform::FindData& entry, const MediumCopies& copies, Step& step);
  // Has the step make the mirror folder of a folder about to be entered
  // when it is missing; the reason it may not be entered, or nullptr.
  template <WalkStep Step>
  const char* PrepareMirror(const std::string& destination, Step& step);

  // Looks up the medium's root once per walk.
  void FindMedium();
  // The folder with identity id, or a parent of path, is the medium's root.
  bool OnMedium(const std::string& path, const platform::FolderId& id);
  bool IsMedium(const std::string& folder);
  // The listed folder path (identity id) takes its mirror for this walk;
  // false, after its × line if it is another folder, when one walked
  // before it uses that mirror.
  bool TakeMirror(const std::string& path, const platform::FolderId& id);
  // After a failed look at the listed folder path: a × line unless the
  // failure says that there is no such folder.
  void ReportUnreadableListedFolder(const std::string& path);
  // The report line of a folder not entered; the medium's absence also
  // stops the run.
  void NotEntered(int depth, std::string_view name, const char* reason);
  // NameNotHeld: the medium's file system cannot hold the name.
  enum class Mirror { Missing, Folder, Link, NotFolder, NameNotHeld };
  Mirror LookUpMirror(const std::string& destination);
  // The reason a folder whose mirror is mirror may not be entered, or nullptr.
  static const char* RefusalOf(Mirror mirror);

  // True, with its folder, when line i of the folder list is a "DIR" line.
  bool ListedFolder(int i, std::string& folder);
  // The entries of source, read whole ("." and ".." may be among them, to
  // be passed over); stops early when the run is stopped. A folder that
  // cannot be read is reported.
  platform::EntryBlock ListFolder(const std::string& source);
  // The line of the folder source, in the walk, whose listing failed with
  // error; what is the start of its reason.
  void ReportUnlistedFolder(const std::string& source, std::string_view what, int error);
  // The entries of the mirror folder destination, for LookUpCopy, when
  // its source folder has at most kMostCopiesListed entries: a larger one
  // is not held twice, its copies are looked up one by one.
  static constexpr std::size_t kMostCopiesListed = 50000;
  // False, with the stop line for the file name in hand written, when the
  // medium failed the listing.
  bool ReadCopies(const std::string& destination, std::size_t sourceEntries,
                  const std::string& name, MediumCopies& copies);
  void RemoveLeftoversOf(const std::string& destination, const MediumCopies& copies);
  // LookUpCopyOnMedium, asked of copies first.
  using Copy = CopyOnMedium;
  Copy LookUpCopy(const std::string& destinationFile, const platform::FindData& entry,
                  const MediumCopies& copies);
  void ReportIssue(const platform::FindData& entry);

  // The path of an entry: path holds its folder and a "\" in the first
  // folderLength bytes; the name takes the place of what follows them.
  static void PutName(std::string& path, std::size_t folderLength, const std::string& name) {
    path.resize(folderLength);
    path.append(name);
  }

  const RunContext context_;
  RunStatus& state_;
  RunView& view_;
  ReportWriter report_;
  platform::FindData found_;  // reused by every look-up on the medium
  bool mediumKnown_ = false;  // mediumId_ is the medium root's
  bool guardMedium_ = false;
  bool removeLeftovers_ = false;
  bool passOverLeftovers_ = false;
  platform::FolderId mediumId_;
  std::vector<MirrorUser> mirrorUsers_;  // of this WalkList
};

template <WalkStep Step>
void FolderWalk::WalkList(Step& step) {
  FindMedium();
  mirrorUsers_.clear();
  std::string folder;
  for (int i = 0, count = context_.folderList.Lines.Count(); i < count; ++i) {
    if (!ListedFolder(i, folder)) continue;
    WalkListedFolder(folder, step);
    AfterListedFolder(step);
    if (state_.Stopped()) break;
  }
}

template <WalkStep Step>
void FolderWalk::WalkListedFolder(const std::string& path, Step& step) {
  platform::FolderId id;
  if (!context_.env->FolderIdentity(path, &id)) {
    // A folder that is not there (a list may name folders of two PCs) has
    // no line; one that is there but cannot be looked at has.
    ReportUnreadableListedFolder(path);
    return;
  }
  if (MediumGone()) {
    NotEntered(0, path, kMediumGoneText);
    return;
  }
  if (OnMedium(path, id)) {
    report_.FolderNotEntered(0, path, kMediumText);
    return;
  }
  if (!TakeMirror(path, id)) return;
  WalkInto(path, MirrorFolderOf(context_.backupDrive, path), step);
}

template <WalkStep Step>
void FolderWalk::WalkFolderInto(const std::string& source,
                                const std::string& destination, Step& step) {
  WalkInto(source, destination, step);
  AfterListedFolder(step);
}

template <WalkStep Step>
void FolderWalk::WalkInto(const std::string& source, const std::string& destination,
                          Step& step) {
  if (const char* reason = PrepareMirror(destination, step)) {
    NotEntered(0, source, reason);
    return;
  }
  report_.ListedFolder(source);
  WalkTree(source, destination, step);
}

template <WalkStep Step>
const char* FolderWalk::PrepareMirror(const std::string& destination, Step& step) {
  const Mirror mirror = LookUpMirror(destination);
  if (mirror == Mirror::Missing) {
    if (MediumGone()) return kMediumGoneText;
    step.OnMissingFolder(destination);
  }
  return RefusalOf(mirror);
}

template <WalkStep Step>
void FolderWalk::WalkTree(const std::string& source, const std::string& destination,
                          Step& step) {
  ++state_.Depth;
  view_.ShowSourceFolder(source);
  view_.ShowDestinationFolder(destination);

  const platform::EntryBlock entries = ListFolder(source);
  platform::FindData entry;  // the one in hand
  // The folders joined once; each entry puts its name after them.
  std::string sourceItem = platform::drive_path::Join(source, {});
  std::string destinationItem = platform::drive_path::Join(destination, {});
  const std::size_t sourceLength = sourceItem.size();
  const std::size_t destinationLength = destinationItem.size();
  std::string previousName;
  MediumCopies copies;  // read at the folder's first file
  bool copiesRead = false;
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    if (state_.Stopped()) break;
    entries.Get(i, &entry);
    if (entry.Name == "." || entry.Name == "..") continue;
    PutName(destinationItem, destinationLength, entry.Name);
    const bool caseTwin = SameNameButCase(previousName, entry.Name);
    previousName = entry.Name;
    if (entry.Issue != platform::EntryIssue::None) {
      ReportIssue(entry);
    } else if (caseTwin) {
      report_.NotCopied(entry.Name, kCaseTwinText);
    } else if (passOverLeftovers_ && IsLeftoverTempName(entry.Name)) {
      // never a backup: nothing to restore or to tell
    } else if (IsCopyTempName(entry.Name)) {
      report_.NotCopied(entry.Name, kTempNameText);
    } else {
      PutName(sourceItem, sourceLength, entry.Name);
      if (entry.Attr & platform::faDirectory) {
        WalkSubfolder(sourceItem, destinationItem, entry.Name, step);
      } else {
        if (!copiesRead) {
          copiesRead = true;
          if (!ReadCopies(destination, entries.Count(), entry.Name, copies)) break;
        }
        HandFile(sourceItem, destinationItem, entry, copies, step);
      }
    }
    if constexpr (requires { step.AfterEntry(report_); }) step.AfterEntry(report_);
    view_.RefreshGauge();
    view_.PumpEvents();
  }
  --state_.Depth;
}

template <WalkStep Step>
void FolderWalk::WalkSubfolder(const std::string& source, const std::string& destination,
                               const std::string& name, Step& step) {
  const char* reason = IsMedium(source) ? kMediumText : PrepareMirror(destination, step);
  if (reason != nullptr) {
    NotEntered(state_.Depth, name, reason);
    return;
  }
  report_.Subfolder(name);
  WalkTree(source, destination, step);
}

template <WalkStep Step>
void FolderWalk::HandFile(const std::string& source, const std::string& destination,
                          const platform::FindData& entry, const MediumCopies& copies,
                          Step& step) {
  constexpr bool kStepLooksUp =
      requires(const WalkedFile& f) { step.OnFileUnlisted(f, report_); };
  if constexpr (kStepLooksUp) {
    if (copies.Listed() && !copies.Find(entry.Name, &found_)) {
      step.OnFileUnlisted(WalkedFile{source, destination, entry, false}, report_);
      return;
    }
  }
  const Copy copy = LookUpCopy(destination, entry, copies);
  if (copy == Copy::NameNotHeld) {
    report_.NotCopied(entry.Name, kNameNotHeldText);
    return;
  }
  const WalkedFile file{source, destination, entry, copy != Copy::Missing};
  if (copy == Copy::Same) {
    step.OnFileMatches(file, report_);
  } else {
    if constexpr (!kStepLooksUp) view_.ShowFileName(entry.Name);
    step.OnFileDiffers(file, report_);
  }
  report_.FileHandled(entry.Name, entry.Size, copy == Copy::Same);
}

}  // namespace engine
