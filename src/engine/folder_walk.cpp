#include "engine/folder_walk.h"

#include "FileSub/FileSub.h"
#include "platform/cp932.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace engine {

namespace drive_path = platform::drive_path;
using platform::EntryIssue;
using platform::FindData;

namespace {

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

// What tells two listed folders' mirrors apart: their last names, folded
// as the names of a folder's entries are for their twins.
std::string MirrorKey(std::string_view listedFolder) {
  return platform::cp932::FoldCase(drive_path::LastName(listedFolder));
}

}  // namespace

std::string ListedFolderSharingMirror(const platform::StringList& lines,
                                      const std::string& folder) {
  const std::string key = MirrorKey(folder);
  const std::string self = platform::cp932::FoldCase(folder);
  std::string lineKey, listed, other;
  for (const std::string& line : lines.Lines()) {
    filesub::SplitKeyValue(line, lineKey, listed);
    if (lineKey != "DIR" || MirrorKey(listed) != key) continue;
    // Listed already, it adds nothing a run would not back up as it is.
    if (platform::cp932::FoldCase(listed) == self) return {};
    if (other.empty()) other = listed;
  }
  return other;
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

bool FolderWalk::TakeMirror(const std::string& path, const platform::FolderId& id) {
  std::string folded = MirrorKey(path);
  for (const MirrorUser& user : mirrorUsers_) {
    if (user.folded != folded) continue;
    if (!(user.id == id))
      report_.FolderNotEntered(0, path, "コピー先が " + user.path + " と同じ");
    return false;
  }
  mirrorUsers_.push_back({std::move(folded), path, id});
  return true;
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
    if (error != platform::kErrFileNotFound) ReportUnlistedFolder(source, "一覧を読めない", error);
    return entries;
  }
  bool any = false;  // an entry besides "." and ".."
  if (listing->TakeAll(&entries)) {
    // Held once, as the listing read it; its "." and ".." stay, passed over.
    for (std::size_t i = 0; i < entries.Count(); ++i) {
      if (!IsDotName(entries.Name(i))) {
        any = true;
        view_.PumpEvents();
      }
      if (state_.Stopped()) {
        entries.Truncate(i + 1);
        return entries;
      }
    }
  } else {
    FindData entry;
    while (listing->Next(&entry)) {
      if (!IsDotName(entry.Name)) {
        any = true;
        entries.Add(entry);
        view_.PumpEvents();
      }
      if (state_.Stopped()) return entries;
    }
  }
  // Cut short: what was read is still backed up, and the line tells that
  // the rest is missing.
  if (const int error = listing->Error(); error != 0)
    ReportUnlistedFolder(source, any ? "一覧を最後まで読めない" : "一覧を読めない", error);
  return entries;
}

void FolderWalk::ReportUnlistedFolder(const std::string& source, std::string_view what,
                                      int error) {
  const std::string_view name =
      state_.Depth == 1 ? std::string_view(source) : drive_path::LastName(source);
  report_.FolderNotEntered(state_.Depth - 1, name,
                           std::string(what) + " (" + platform::SystemErrorText(error) + ")");
}

bool FolderWalk::ReadCopies(const std::string& destination, std::size_t sourceEntries,
                            const std::string& name, MediumCopies& copies) {
  if (sourceEntries > kMostCopiesListed) return true;
  const int error = copies.Read(context_.env, destination, kAllEntriesWithoutDosFlags);
  switch (error) {
    // Whole; or missing or refused, which each copy then meets and tells.
    case 0:
      if (removeLeftovers_) RemoveLeftoversOf(destination, copies);
      return true;
    case platform::kErrFileNotFound:
    case platform::kErrPathNotFound:
    case platform::kErrAccessDenied:
    case platform::kErrNotReady:
    case platform::kErrInvalidName:
      return true;
    default:
      report_.NotCopied(name, "コピー先の一覧を読めない (" + platform::SystemErrorText(error) + ")",
                        true);
      return false;
  }
}

void FolderWalk::RemoveLeftoversOf(const std::string& destination, const MediumCopies& copies) {
  const platform::EntryBlock& entries = copies.Entries();
  std::string path;
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    const std::string_view name = entries.Name(i);
    if (!IsLeftoverTempName(name) || IsThisProcessTempName(name)) continue;
    entries.Get(i, &found_);
    if (found_.Issue != EntryIssue::None || (found_.Attr & platform::faDirectory)) continue;
    // Never through a link: the Env deletes none, nor what it leads to.
    drive_path::JoinInto(path, destination, name);
    // Read-only once its copy had its attributes.
    if (!context_.env->DeleteFile(path) && context_.env->FileSetAttr(path, 0))
      context_.env->DeleteFile(path);
  }
}

FolderWalk::Copy FolderWalk::LookUpCopy(const std::string& destinationFile,
                                        const FindData& entry, const MediumCopies& copies) {
  if (copies.Find(entry.Name, &found_)) return CompareCopy(found_, entry);
  return LookUpCopyOnMedium(context_.env, destinationFile, entry, found_);
}

void FolderWalk::ReportIssue(const FindData& entry) {
  if (entry.Issue == EntryIssue::Unreadable && entry.Error != 0) {
    report_.NotCopied(entry.Name, std::string(IssueText(entry.Issue)) + " (" +
                                      platform::SystemErrorText(entry.Error) + ")");
    return;
  }
  report_.NotCopied(entry.Name, IssueText(entry.Issue));
}

}  // namespace engine
