// The report lines of a walk, written by the walk and by its step alike
// (folder_walk.h), so that the markers, the indentation and
// RunStatus::SomeNotBackedUp are kept in one place.
//
// A line is indent + name + marker + detail. A listed folder's line has its
// path as name and no indent (depth 0); every other line is at the depth
// of the folder the walk is in (RunStatus::Depth, 1 in a listed folder),
// indented by 3 + 2 x (depth - 1) blanks. The markers:
//   " << Dir >>"  a folder about to be entered, no detail;
//   " ★"          a file copied, its date-time as detail;
//   " ×"          an entry or folder not backed up, the reason as detail:
//                 such a line sets RunStatus::SomeNotBackedUp.
#pragma once

#include <string>
#include <string_view>

#include "engine/run_status.h"
#include "engine/run_view.h"

namespace engine {

// How the report line of a folder ends.
inline constexpr std::string_view kFolderMarker = " << Dir >>";

class ReportWriter {
 public:
  ReportWriter(RunStatus& state, RunView& view) : state_(state), view_(view) {}

  // A listed folder about to be entered, by its path.
  void ListedFolder(std::string_view path);
  // At the current depth: a subfolder about to be entered, a file copied
  // (detail: its date-time), an entry not backed up (returns its line).
  void Subfolder(std::string_view name);
  void Copied(std::string_view name, std::string_view dateTime);
  std::string NotCopied(std::string_view name, std::string_view reason);
  // A remark on a file that was copied: it does not count as not backed up.
  void Note(std::string_view name, std::string_view remark);
  // A folder not entered, at the depth its own line has (0 for a listed
  // folder, named by its path).
  std::string FolderNotEntered(int depth, std::string_view name, std::string_view reason);

 private:
  std::string Line(int depth, std::string_view name, std::string_view marker,
                   std::string_view detail);

  RunStatus& state_;
  RunView& view_;
};

}  // namespace engine
