#include "engine/backup_run.h"

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "platform/cp932.h"
#include "platform/date_time.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace engine {

using platform::EntryIssue;
using platform::Env;
using platform::FindData;

namespace {

constexpr std::string_view kFolderMarker = " << Dir >>";
constexpr std::string_view kCopiedMarker = " ★";
constexpr std::string_view kNotCopiedMarker = " ×";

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

std::string WithReason(std::string_view what, int systemError) {
  return std::string(what) + " (" + platform::SystemErrorText(systemError) + ")";
}

constexpr std::int32_t kAllEntriesWithoutDosFlags =
    platform::faAnyFile | platform::faSkipDosFlags;

// The hidden and system bits that a listing without DOS flags leaves out.
std::int32_t SourceDosFlags(const std::string& sourceFile) {
  const std::int32_t attr = Env::Default()->FileGetAttr(sourceFile);
  return attr < 0 ? 0 : attr & (platform::faHidden | platform::faSysFile);
}

bool IsDotName(const std::string& name) { return name == "." || name == ".."; }

// folder + "\" + name into path, reusing path's storage.
void JoinPath(std::string& path, const std::string& folder,
              const std::string& name) {
  path.reserve(folder.size() + 1 + name.size());
  path.assign(folder).append(1, '\\').append(name);
}

}  // namespace

std::string MirrorFolderOf(const std::string& listedFolder) {
  const std::size_t last = platform::cp932::LastDelimiter(listedFolder, "\\:");
  std::string destination = filesub::BackupDrive.Text();
  destination += '\\';
  destination.append(listedFolder, last == std::string::npos ? 0 : last + 1);
  return destination;
}

RunOutcome BackupRun::RunBackup() {
  view_.AddReportLine("");
  view_.AddReportLine(
      "***  Muravelt  " +
      platform::FormatDateTime("yyyy-mm-dd / hh:mm:ss", Env::Default()->Now()) +
      "  ***");
  if (!FolderList.Comment.empty())
    view_.AddReportLine("コメント： " + FolderList.Comment);

  const int count = FolderList.Lines.Count();
  std::string key, value;
  for (int i = 0; i < count; ++i) {
    filesub::SplitKeyValue(FolderList.Lines.Get(i), key, value);
    if (key != "DIR") continue;
    BackupFolder(value);
    if (state_.Stopped()) break;
  }
  if (state_.WriteFailed) return RunOutcome::WriteFailed;
  return state_.AbortFlag ? RunOutcome::Aborted : RunOutcome::Complete;
}

void BackupRun::BackupFolder(const std::string& path) {
  Env* env = Env::Default();
  if (!env->DirectoryExists(path)) return;
  view_.AddReportLine(std::string(path).append(kFolderMarker));

  const std::string destination = MirrorFolderOf(path);
  if (!env->DirectoryExists(destination)) env->CreateDir(destination);
  MirrorTree(path, destination);
}

void BackupRun::MirrorTree(const std::string& source,
                           const std::string& destination) {
  ++state_.Depth;
  view_.ShowSourceFolder(source);
  view_.ShowDestinationFolder(destination);

  const std::vector<FindData> entries = ListFolder(source);
  Env* env = Env::Default();
  std::string sourceItem, destinationItem;
  for (const FindData& entry : entries) {
    if (state_.Stopped()) break;
    JoinPath(destinationItem, destination, entry.Name);
    if (entry.Issue != EntryIssue::None) {
      ReportEntry(entry.Name, kNotCopiedMarker, IssueText(entry.Issue));
    } else if (entry.Attr & platform::faDirectory) {
      JoinPath(sourceItem, source, entry.Name);
      if (!env->DirectoryExists(destinationItem)) env->CreateDir(destinationItem);
      ReportEntry(entry.Name, kFolderMarker);
      MirrorTree(sourceItem, destinationItem);
    } else if (!IsSameFile(destinationItem, entry)) {
      JoinPath(sourceItem, source, entry.Name);
      view_.ShowFileName(entry.Name);
      CopyOneFile(sourceItem, destinationItem, entry);
    }
    view_.RefreshGauge();
    view_.PumpEvents();
  }
  --state_.Depth;
}

std::vector<FindData> BackupRun::ListFolder(const std::string& source) {
  std::vector<FindData> entries;
  std::string pattern;
  pattern.reserve(source.size() + 4);
  pattern.assign(source).append("\\*.*");
  // Hidden and system cost a call per entry and matter only for a copy,
  // which reads them from the source then.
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

bool BackupRun::IsSameFile(const std::string& destinationFile,
                           const FindData& entry) {
  const auto listing =
      Env::Default()->FindFirst(destinationFile, kAllEntriesWithoutDosFlags);
  return listing && listing->Next(&found_) && found_.Time == entry.Time &&
         found_.Size == entry.Size;
}

void BackupRun::CopyOneFile(const std::string& sourceFile,
                            const std::string& destinationFile,
                            const FindData& entry) {
  const std::int32_t in = filesub::_FileOpen(sourceFile, "r");
  if (in == 0) {
    // Gone since the listing: the medium's copy, if any, stays untouched.
    ReportEntry(entry.Name, kNotCopiedMarker, "コピー元が無い");
    return;
  }
  const std::int32_t out = filesub::_FileOpen(destinationFile, "c");

  Env* env = Env::Default();
  char* buffer = state_.CopyBuffer.get();
  enum class Failure { None, Read, Write } failure = Failure::None;
  int error = 0;
  for (;;) {
    const std::int32_t got = env->FileRead(in, buffer, kCopyBufferSize);
    if (got == 0) break;
    if (got < 0) {
      failure = Failure::Read;
      error = env->LastError();
      break;
    }
    const std::int32_t put = env->FileWrite(out, buffer, got);
    if (put != got) {
      failure = Failure::Write;
      // A write that falls short means the medium is full.
      error = put < 0 ? env->LastError() : platform::kErrDiskFull;
      break;
    }
  }
  if (failure == Failure::None) env->FileSetDate(out, entry.Time);
  // A failed close may mean the data never reached the medium.
  if (!env->FileClose(out) && failure == Failure::None) {
    failure = Failure::Write;
    error = env->LastError();
  }
  env->FileClose(in);

  if (failure == Failure::None) {
    // A file created anew already has just the archive attribute.
    const std::int32_t attr = entry.Attr | SourceDosFlags(sourceFile);
    if (attr != platform::faArchive) env->FileSetAttr(destinationFile, attr);
    ReportEntry(entry.Name, kCopiedMarker,
                platform::FormatDateTime("yyyy-mm-dd hh:mm:ss",
                                         platform::FromDos(entry.Time)));
    return;
  }
  // Part of a file is never a valid backup.
  env->DeleteFile(destinationFile);
  if (failure == Failure::Read) {
    ReportEntry(entry.Name, kNotCopiedMarker, WithReason("読込み失敗", error));
    return;
  }
  state_.WriteFailure =
      ReportEntry(entry.Name, kNotCopiedMarker, WithReason("書込み失敗", error));
  state_.WriteFailed = true;
}

std::string BackupRun::ReportEntry(const std::string& name,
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
