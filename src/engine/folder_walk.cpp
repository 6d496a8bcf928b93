#include "engine/folder_walk.h"

#include <cctype>

#include "FileSub/FileSub.h"
#include "platform/cp932.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace engine {

namespace drive_path = platform::drive_path;
using platform::EntryIssue;
using platform::FindData;

namespace {

// Hidden and system cost a call per entry and matter only for a copy,
// which reads them from the source then.
constexpr std::int32_t kAllEntriesWithoutDosFlags =
    platform::faAnyFile | platform::faSkipDosFlags;

const char* IssueText(EntryIssue issue) {
  switch (issue) {
    case EntryIssue::LinkToFolder: return "フォルダへのリンク";
    case EntryIssue::DanglingLink: return "リンク先が無い";
    case EntryIssue::SpecialFile: return "特殊ファイル";
    case EntryIssue::Unreadable: return "属性を読めない";
    case EntryIssue::None: break;
  }
  return "";
}

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

CopyOnMedium Compare(const FindData& copy, const FindData& entry) {
  return copy.Time == entry.Time && copy.Size == entry.Size ? CopyOnMedium::Same
                                                            : CopyOnMedium::Differs;
}

}  // namespace

CopyOnMedium LookUpCopyOnMedium(platform::Env* env, const std::string& destinationFile,
                                const FindData& entry, FindData& found) {
  const auto listing = env->FindFirst(destinationFile, kAllEntriesWithoutDosFlags);
  if (!listing && env->LastError() == platform::kErrInvalidName)
    return CopyOnMedium::NameNotHeld;
  if (!listing || !listing->Next(&found)) return CopyOnMedium::Missing;
  return Compare(found, entry);
}

const char* const kNameNotHeldText = "コピー先で使えない名前";
const char* const FolderWalk::kMediumText = "バックアップ先のメディア";
const char* const FolderWalk::kTempNameText = "一時ファイルの名前";
const char* const FolderWalk::kMediumGoneText = "バックアップ先のメディアが無い";
const char* const FolderWalk::kCaseTwinText = "名前が大文字小文字だけ違う";

bool FolderWalk::SameNameButCase(const std::string& previous, const std::string& name) {
  return previous != name && !previous.empty() &&
         platform::cp932::FoldCase(previous) == platform::cp932::FoldCase(name);
}

std::string MirrorFolderOf(const std::string& backupDrive, const std::string& listedFolder) {
  return drive_path::Join(backupDrive, drive_path::LastName(listedFolder));
}

bool IsCopyTempName(std::string_view name) {
  if (name.size() == kCopyTempName.size())
    return platform::cp932::AsciiLower(name) == kCopyTempName;
  // A run's own: "~mv" + 8 hex digits + ".tmp".
  if (name.size() != 15) return false;
  const std::string lower = platform::cp932::AsciiLower(name);
  if (lower.compare(0, 3, "~mv") != 0 || lower.compare(11, 4, ".tmp") != 0) return false;
  for (std::size_t i = 3; i < 11; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(lower[i]))) return false;
  return true;
}

void FolderWalk::FindMedium() {
  // The drive's root: "e:\" for "e:".
  mediumKnown_ =
      context_.env->FolderIdentity(drive_path::Join(context_.backupDrive, {}), &mediumId_);
}

bool FolderWalk::OnMedium(const std::string& path, const platform::FolderId& id) {
  if (!mediumKnown_) return false;
  if (id == mediumId_) return true;
  for (std::string parent = drive_path::Parent(path); !parent.empty();
       parent = drive_path::Parent(parent)) {
    if (IsMedium(parent)) return true;
  }
  return false;
}

bool FolderWalk::MediumGone() {
  if (!guardMedium_ || !mediumKnown_) return false;
  platform::FolderId id;
  return !context_.env->FolderIdentity(drive_path::Join(context_.backupDrive, {}), &id) ||
         !(id == mediumId_);
}

void FolderWalk::NotEntered(int depth, std::string_view name, const char* reason) {
  report_.FolderNotEntered(depth, name, reason, reason == kMediumGoneText);
}

void FolderWalk::ReportUnreadableListedFolder(const std::string& path) {
  const int error = context_.env->LastError();
  switch (error) {
    case platform::kErrFileNotFound:
    case platform::kErrPathNotFound:
    case platform::kErrNotReady:
    case platform::kErrInvalidName:
      return;
    default:
      report_.FolderNotEntered(0, path,
                               "属性を読めない (" + platform::SystemErrorText(error) + ")");
  }
}

bool FolderWalk::IsMedium(const std::string& folder) {
  platform::FolderId id;
  return mediumKnown_ && context_.env->FolderIdentity(folder, &id) && id == mediumId_;
}

FolderWalk::Mirror FolderWalk::LookUpMirror(const std::string& destination) {
  // The medium's root ("e:\") is there whatever its host folder is.
  if (drive_path::EndsWithSeparator(destination)) return Mirror::Folder;
  const auto listing =
      context_.env->FindFirst(destination, kAllEntriesWithoutDosFlags);
  if (!listing && context_.env->LastError() == platform::kErrInvalidName)
    return Mirror::NameNotHeld;
  if (!listing || !listing->Next(&found_)) return Mirror::Missing;
  switch (found_.Issue) {
    case EntryIssue::LinkToFolder:
    case EntryIssue::DanglingLink: return Mirror::Link;
    case EntryIssue::None: break;
    default: return Mirror::NotFolder;
  }
  return (found_.Attr & platform::faDirectory) ? Mirror::Folder : Mirror::NotFolder;
}

const char* FolderWalk::RefusalOf(Mirror mirror) {
  switch (mirror) {
    case Mirror::Link: return "コピー先がリンク";
    case Mirror::NotFolder: return "コピー先がフォルダでない";
    case Mirror::NameNotHeld: return kNameNotHeldText;
    case Mirror::Missing:
    case Mirror::Folder: break;
  }
  return nullptr;
}

bool FolderWalk::ListedFolder(int i, std::string& folder) {
  std::string key;
  filesub::SplitKeyValue(context_.folderList.Lines.Get(i), key, folder);
  return key == "DIR";
}

platform::EntryBlock FolderWalk::ListFolder(const std::string& source) {
  platform::EntryBlock entries;
  std::string pattern;
  drive_path::JoinInto(pattern, source, "*.*");
  const auto listing =
      context_.env->FindFirst(pattern, kAllEntriesWithoutDosFlags);
  if (!listing) {
    // Only a drive root has nothing at all, not even "." and "..".
    const int error = context_.env->LastError();
    if (error != platform::kErrFileNotFound) {
      const std::string_view name =
          state_.Depth == 1 ? std::string_view(source) : drive_path::LastName(source);
      report_.FolderNotEntered(state_.Depth - 1, name,
                              "一覧を読めない (" + platform::SystemErrorText(error) + ")");
    }
    return entries;
  }
  if (listing->TakeAll(&entries)) {
    // Held once, as the listing read it; its "." and ".." stay, passed over.
    for (std::size_t i = 0; i < entries.Count(); ++i) {
      if (!IsDotName(entries.Name(i))) view_.PumpEvents();
      if (state_.Stopped()) {
        entries.Truncate(i + 1);
        break;
      }
    }
    return entries;
  }
  FindData entry;
  while (listing->Next(&entry)) {
    if (!IsDotName(entry.Name)) {
      entries.Add(entry);
      view_.PumpEvents();
    }
    if (state_.Stopped()) break;
  }
  return entries;
}

void FolderWalk::ReadCopies(const std::string& destination, std::size_t sourceEntries,
                            MediumCopies& copies) {
  if (sourceEntries <= kMostCopiesListed)
    copies.Read(context_.env, destination, kAllEntriesWithoutDosFlags);
}

FolderWalk::Copy FolderWalk::LookUpCopy(const std::string& destinationFile,
                                        const FindData& entry, const MediumCopies& copies) {
  if (copies.Find(entry.Name, &found_)) return Compare(found_, entry);
  return LookUpCopyOnMedium(context_.env, destinationFile, entry, found_);
}

void FolderWalk::ReportIssue(const FindData& entry) {
  report_.NotCopied(entry.Name, IssueText(entry.Issue));
}

}  // namespace engine
