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
//
// A step that hands a file to a worker holds its place (Hold): the lines
// and FileHandled calls that come after it wait, in order, until Release
// finds the held file's lines written by its owner (HeldLines).
//
// The walk runs ahead of the files it holds, so when the run stops, what
// it did ahead is cut: from a held file whose owner reports that it
// stopped the run (the medium failing) or that it was dropped (never
// started), what comes after it is written only up to the last held file
// that its owner did write (a copy that was in hand). So with one copy in
// hand at a time the report is the one a walk that copies in turn writes.
// A line that stops the run (StopLine) sets RunStatus::WriteFailure once
// it is written, if nothing did before.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/run_status.h"
#include "engine/run_view.h"

namespace engine {

// How the report line of a folder ends.
inline constexpr std::string_view kFolderMarker = " << Dir >>";

class ReportWriter;

// The owner of held files: writes the lines of one once they are known.
class HeldLines {
 public:
  // Stopped: written, and the run stops at it.
  enum class Held { NotYet, Written, Stopped, Dropped };
  virtual Held WriteHeld(std::uint64_t ticket, ReportWriter& report) = 0;

 protected:
  ~HeldLines() = default;
};

class ReportWriter {
 public:
  ReportWriter(RunStatus& state, RunView& view) : state_(state), view_(view) {}

  // A listed folder about to be entered, by its path.
  void ListedFolder(std::string_view path);
  // At the current depth: a subfolder about to be entered, a file copied
  // (detail: its date-time), an entry not backed up (returns its line).
  void Subfolder(std::string_view name);
  void Copied(std::string_view name, std::string_view dateTime);
  std::string NotCopied(std::string_view name, std::string_view reason, bool stops = false);
  // A remark on a file that was copied: it does not count as not backed up.
  void Note(std::string_view name, std::string_view remark);
  // A folder not entered, at the depth its own line has (0 for a listed
  // folder, named by its path); with stops, the run stops at it.
  std::string FolderNotEntered(int depth, std::string_view name, std::string_view reason,
                               bool stops = false);
  // RunView::FileHandled, in its place among the lines.
  void FileHandled(const std::string& name, std::int64_t size, bool unchanged);

  // Holds the place of a file at the current depth for owner, which
  // writes its lines, and makes its FileHandled call, when Release asks
  // for ticket. With handledFollows, the next FileHandled call (the
  // walk's for that file) is the owner's to make, and goes no further.
  void Hold(HeldLines& owner, std::uint64_t ticket, bool handledFollows);
  // Writes out what is no longer held, in order.
  void Release();
  std::size_t Holding() const { return held_.size(); }

 private:
  struct Item {
    enum Kind { Line, Handled, File } kind;
    std::string text;  // the line, or the handled file's name
    std::int64_t size = 0;
    bool unchanged = false;
    bool notCopied = false;  // Line: of an entry not backed up
    bool stops = false;      // Line: the run stops at it
    bool handled = false;  // File: no FileHandled call after it is its own
    HeldLines* owner = nullptr;
    std::uint64_t ticket = 0;
    int depth = 0;
  };

  std::string Line(int depth, std::string_view name, std::string_view marker,
                   std::string_view detail, bool stops = false);
  int Depth() const { return releasing_ ? releaseDepth_ : state_.Depth; }
  void Emit(const Item& line);

  RunStatus& state_;
  RunView& view_;
  std::deque<Item> held_;
  // Cut: after a held file that stopped the run or was dropped, what
  // waits for the next written one.
  bool cut_ = false;
  std::deque<Item> cutAhead_;
  // While a held file's lines are written: at its depth, straight out.
  bool releasing_ = false;
  int releaseDepth_ = 0;
};

}  // namespace engine
