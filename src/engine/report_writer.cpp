#include "engine/report_writer.h"

namespace engine {

namespace {

constexpr std::string_view kCopiedMarker = " ★";
constexpr std::string_view kNotCopiedMarker = " ×";
constexpr std::string_view kNoteMarker = " ※";

}  // namespace

void ReportWriter::ListedFolder(std::string_view path) { Line(0, path, kFolderMarker, {}); }

void ReportWriter::Subfolder(std::string_view name) {
  Line(state_.Depth, name, kFolderMarker, {});
}

void ReportWriter::Copied(std::string_view name, std::string_view dateTime) {
  Line(state_.Depth, name, kCopiedMarker, dateTime);
}

std::string ReportWriter::NotCopied(std::string_view name, std::string_view reason) {
  return Line(state_.Depth, name, kNotCopiedMarker, reason);
}

void ReportWriter::Note(std::string_view name, std::string_view remark) {
  Line(state_.Depth, name, kNoteMarker, remark);
}

std::string ReportWriter::FolderNotEntered(int depth, std::string_view name,
                                           std::string_view reason) {
  return Line(depth, name, kNotCopiedMarker, reason);
}

std::string ReportWriter::Line(int depth, std::string_view name, std::string_view marker,
                               std::string_view detail) {
  const auto indent =
      depth == 0 ? std::size_t{0} : static_cast<std::size_t>(3 + 2 * (depth - 1));
  std::string line;
  line.reserve(indent + name.size() + marker.size() + detail.size());
  line.append(indent, ' ').append(name).append(marker).append(detail);
  if (marker == kNotCopiedMarker) state_.SomeNotBackedUp = true;
  view_.AddReportLine(line);
  return line;
}

}  // namespace engine
