/*
 * Builds each report line and decides whether it goes to the view now or waits behind a held file.
 * held_ keeps lines, FileHandled calls and held files in walk order, and Release drains it from
 * the front. While a held file's owner writes, releasing_ sends its lines straight out at the held
 * depth. After a Stopped or Dropped file, what follows waits in cutAhead_.
 */
#include "engine/report_writer.h"

namespace engine {

namespace {

constexpr std::string_view kCopiedMarker = " ★";
constexpr std::string_view kNotCopiedMarker = " ×";
constexpr std::string_view kNoteMarker = " ※";

}  // namespace

void ReportWriter::ListedFolder(std::string_view path) { Line(0, path, kFolderMarker, {}); }

void ReportWriter::Subfolder(std::string_view name) {
  Line(Depth(), name, kFolderMarker, {});
}

void ReportWriter::Copied(std::string_view name, std::string_view dateTime) {
  Line(Depth(), name, kCopiedMarker, dateTime);
}

std::string ReportWriter::NotCopied(std::string_view name, std::string_view reason,
                                    bool stops) {
  return Line(Depth(), name, kNotCopiedMarker, reason, stops);
}

void ReportWriter::Note(std::string_view name, std::string_view remark) {
  Line(Depth(), name, kNoteMarker, remark);
}

std::string ReportWriter::FolderNotEntered(int depth, std::string_view name,
                                           std::string_view reason, bool stops) {
  return Line(depth, name, kNotCopiedMarker, reason, stops);
}

std::string ReportWriter::Line(int depth, std::string_view name, std::string_view marker,
                               std::string_view detail, bool stops) {
  const auto indent =
      depth == 0 ? std::size_t{0} : static_cast<std::size_t>(3 + 2 * (depth - 1));
  std::string line;
  line.reserve(indent + name.size() + marker.size() + detail.size());
  line.append(indent, ' ').append(name).append(marker).append(detail);
  Item item{Item::Line, line};
  // FolderNotEntered's lines carry this marker too, so they also set SomeNotBackedUp once emitted.
  item.notCopied = marker == kNotCopiedMarker;
  item.stops = stops;
  // The walk stops now; what failed is the first such line written.
  if (stops) state_.WriteFailed = true;
  if (releasing_) {
    // A held copy's line: what the walk did before it goes first.
    for (const Item& ahead : cutAhead_) {
      if (ahead.kind == Item::Line) Emit(ahead);
      else view_.FileHandled(ahead.text, ahead.size, ahead.unchanged);
    }
    cutAhead_.clear();
    Emit(item);
  } else if (held_.empty() && !cut_) {
    Emit(item);
  } else {
    held_.push_back(std::move(item));
  }
  return line;
}

void ReportWriter::Emit(const Item& line) {
  if (line.notCopied) state_.SomeNotBackedUp = true;
  // Only the first stopping line emitted becomes WriteFailure, while WriteFailed was already set
  // when the line was made.
  if (line.stops && state_.WriteFailure.empty()) state_.WriteFailure = line.text;
  view_.AddReportLine(line.text);
}

void ReportWriter::FileHandled(const std::string& name, std::int64_t size, bool unchanged) {
  if (releasing_ || (held_.empty() && !cut_)) {
    view_.FileHandled(name, size, unchanged);
    return;
  }
  // The walk's call for a file held with handledFollows is dropped here, once, because its owner
  // makes that call when released.
  if (!held_.empty() && held_.back().kind == Item::File && !held_.back().handled) {
    held_.back().handled = true;
    return;
  }
  Item item{Item::Handled, name};
  item.size = size;
  item.unchanged = unchanged;
  held_.push_back(std::move(item));
}

void ReportWriter::Hold(HeldLines& owner, std::uint64_t ticket, bool handledFollows) {
  Item item{Item::File, {}};
  item.handled = !handledFollows;
  item.owner = &owner;
  item.ticket = ticket;
  // Taken now, because the walk may be at another depth by the time Release writes the lines.
  item.depth = state_.Depth;
  held_.push_back(std::move(item));
}

void ReportWriter::Release() {
  while (!held_.empty()) {
    Item& item = held_.front();
    if (item.kind != Item::File) {
      // These wait until a later held file writes a line, when Line flushes cutAhead_ ahead of it.
      if (cut_) cutAhead_.push_back(std::move(item));
      else if (item.kind == Item::Line) Emit(item);
      else view_.FileHandled(item.text, item.size, item.unchanged);
      held_.pop_front();
      continue;
    }
    // Its lines go straight out, at its depth (Line).
    releasing_ = true;
    releaseDepth_ = item.depth;
    const HeldLines::Held held = item.owner->WriteHeld(item.ticket, *this);
    releasing_ = false;
    // The file stays at the front, so nothing behind it overtakes it; a later Release asks again.
    if (held == HeldLines::Held::NotYet) return;
    // cut_ is never cleared, so from now on every unheld item goes through cutAhead_.
    if (held != HeldLines::Held::Written) cut_ = true;
    held_.pop_front();
  }
}

}  // namespace engine
