#include "engine/folder_walk.h"

#include "FileSub/FileSub.h"
#include "platform/cp932.h"

namespace engine {

using platform::EntryIssue;
using platform::Env;
using platform::FindData;

namespace {

constexpr std::string_view kFolderMarker = " << Dir >>";
constexpr std::string_view kCopiedMarker = " ★";
constexpr std::string_view kNotCopiedMarker = " ×";

// Hidden and system cost a call per entry and matter only for a copy,
// which reads them from the source then.
constexpr std::int32_t kAllEntriesWithoutDosFlags =
    platform::faAnyFile | platform::faSkipDosFlags;

const char* IssueText(EntryIssue issue) {
  switch (issue) {
    case EntryIssue::UnrepresentableName: return "名前を表せない";
    case EntryIssue::LinkToFolder: return "フォルダへのリンク";
    case EntryIssue::DanglingLink: return "リンク先が無い";
    case EntryIssue::SpecialFile: return "特殊ファイル";
    case EntryIssue::None: break;
  }
  return "";
}

bool IsDotName(const std::string& name) { return name == "." || name == ".."; }

}  // namespace

std::string MirrorFolderOf(const std::string& listedFolder) {
  const std::size_t last = platform::cp932::LastDelimiter(listedFolder, "\\:");
  std::string destination = filesub::BackupDrive.Text();
  destination += '\\';
  destination.append(listedFolder, last == std::string::npos ? 0 : last + 1);
  return destination;
}

bool FolderWalk::ListedFolder(int i, std::string& folder) {
  std::string key;
  filesub::SplitKeyValue(FolderList.Lines.Get(i), key, folder);
  return key == "DIR";
}

std::vector<FindData> FolderWalk::ListFolder(const std::string& source) {
  std::vector<FindData> entries;
  std::string pattern;
  pattern.reserve(source.size() + 4);
  pattern.assign(source).append("\\*.*");
  const auto listing =
      Env::Default()->FindFirst(pattern, kAllEntriesWithoutDosFlags);
  if (!listing) return entries;  // a folder that cannot be listed is empty
  for (;;) {
    FindData& entry = entries.emplace_back();
    if (!listing->Next(&entry)) {
      entries.pop_back();
      break;
    }
    if (IsDotName(entry.Name)) {
      entries.pop_back();
    } else {
      view_.PumpEvents();
    }
    if (state_.Stopped()) break;
  }
  return entries;
}

bool FolderWalk::IsSameFile(const std::string& destinationFile,
                            const FindData& entry) {
  const auto listing =
      Env::Default()->FindFirst(destinationFile, kAllEntriesWithoutDosFlags);
  return listing && listing->Next(&found_) && found_.Time == entry.Time &&
         found_.Size == entry.Size;
}

void FolderWalk::ReportListedFolder(const std::string& path) {
  view_.AddReportLine(std::string(path).append(kFolderMarker));
}

void FolderWalk::ReportSubfolder(const std::string& name) {
  ReportEntry(name, kFolderMarker);
}

void FolderWalk::ReportIssue(const FindData& entry) {
  ReportEntry(entry.Name, kNotCopiedMarker, IssueText(entry.Issue));
}

void FolderWalk::ReportCopied(const std::string& name, std::string_view detail) {
  ReportEntry(name, kCopiedMarker, detail);
}

std::string FolderWalk::ReportNotCopied(const std::string& name,
                                        std::string_view reason) {
  return ReportEntry(name, kNotCopiedMarker, reason);
}

std::string FolderWalk::ReportEntry(const std::string& name,
                                    std::string_view marker,
                                    std::string_view detail) {
  const auto indent = static_cast<std::size_t>(3 + 2 * (state_.Depth - 1));
  std::string line;
  line.reserve(indent + name.size() + marker.size() + detail.size());
  line.append(indent, ' ').append(name).append(marker).append(detail);
  view_.AddReportLine(line);
  return line;
}

}  // namespace engine
