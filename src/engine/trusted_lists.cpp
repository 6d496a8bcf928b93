/*
 * Keeps the trust record of media lists. Each medium is named by its root folder's volume and
 * index in hex, and each list by the SHA-256 of its length-prefixed folder names; the record holds
 * one "identity digest" line per medium. IsListTrusted reads the record without a lock and answers
 * false for a medium it cannot identify, while TrustList and UntrustMedium throw instead. Those
 * two take the EditLock before loading, so that their read, change and whole save do not
 * interleave with another copy's.
 */
#include "engine/trusted_lists.h"

#include <cstdio>

#include "FileSub/FileSub.h"
#include "platform/drive_path.h"
#include "platform/edit_lock.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "platform/sha256.h"
#include "platform/string_list.h"

namespace engine {

namespace {

std::string MediumRoot(const std::string& backupDrive) {
  return backupDrive.empty() ? std::string() : platform::drive_path::Root(backupDrive[0]);
}

// Empty when the root cannot be looked up.
std::string MediumIdentity(platform::Env* env, const std::string& backupDrive) {
  platform::FolderId id;
  if (backupDrive.empty() || !env->FolderIdentity(MediumRoot(backupDrive), &id)) return {};
  // Two 16-digit hex fields and a colon make 33 bytes, so the 40-byte buffer always holds them
  // with their terminator.
  char text[40];
  std::snprintf(text, sizeof text, "%016llx:%016llx", static_cast<unsigned long long>(id.volume),
                static_cast<unsigned long long>(id.index));
  return text;
}

std::string RequireIdentity(platform::Env* env, const std::string& backupDrive) {
  std::string identity = MediumIdentity(env, backupDrive);
  if (identity.empty())
    throw platform::EFOpenError(MediumRoot(backupDrive), env->LastError());
  return identity;
}

platform::StringList LoadRecord() {
  platform::StringList record;
  const std::string path = TrustRecordPath();
  platform::Env* env = platform::Env::Default();
  if (env->FileExists(path)) {
    record.LoadFromFile(path);
    return record;
  }
  // A record that cannot be looked up is never taken for none: saving over
  // it would forget every trusted list.
  const int code = env->LastError();
  // Only a missing file or folder means there is no record yet; any other failure, such as a
  // denied read, throws.
  if (code != platform::kErrFileNotFound && code != platform::kErrPathNotFound)
    throw platform::EFOpenError(path, code);
  return record;
}

// The line of identity's medium, -1 for none.
int FindMedium(const platform::StringList& record, const std::string& identity) {
  for (int i = 0; i < record.Count(); ++i) {
    const std::string& line = record.Get(i);
    // The identity must be followed by a space, so one identity never matches a longer line that
    // merely starts with it.
    if (line.size() > identity.size() && line.compare(0, identity.size(), identity) == 0 &&
        line[identity.size()] == ' ')
      return i;
  }
  return -1;
}

}  // namespace

std::string TrustRecordPath() {
  return platform::drive_path::Join(filesub::ExeFolder(), "Muravelt.trust");
}

std::string ListDigest(const FolderListData& list) {
  // Length-prefixed, so that no two lists of folders give one text.
  std::string folders;
  std::string key, folder;
  for (const std::string& line : list.Lines.Lines()) {
    filesub::SplitKeyValue(line, key, folder);
    if (key != "DIR") continue;
    // For example, the folders "ab" and "c" give "2:ab1:c" while "a" and "bc" give "1:a2:bc",
    // where plain joining would give "abc" for both.
    folders += std::to_string(folder.size()) + ':' + folder;
  }
  return platform::Sha256Hex(folders);
}

bool IsListTrusted(platform::Env* env, const std::string& backupDrive,
                   const FolderListData& list) {
  platform::StringList::RemoveUnfinishedSave(TrustRecordPath());
  const std::string identity = MediumIdentity(env, backupDrive);
  if (identity.empty()) return false;
  const platform::StringList record = LoadRecord();
  const int at = FindMedium(record, identity);
  // The whole line must match: a medium whose line holds a different digest stays untrusted.
  return at >= 0 && record.Get(at) == identity + ' ' + ListDigest(list);
}

void TrustList(platform::Env* env, const std::string& backupDrive, const FolderListData& list) {
  const std::string identity = RequireIdentity(env, backupDrive);
  const platform::EditLock lock(TrustRecordPath());
  platform::StringList record = LoadRecord();
  const std::string line = identity + ' ' + ListDigest(list);
  const int at = FindMedium(record, identity);
  // An unchanged line is not saved again, so trusting the same list twice writes nothing.
  if (at >= 0 && record.Get(at) == line) return;
  if (at >= 0)
    record.Put(at, line);
  else
    record.Add(line);
  record.SaveToFile(TrustRecordPath());
}

void TrustSavedList(platform::Env* env, const std::string& backupDrive) {
  FolderListData saved;
  if (LoadFolderList(env, backupDrive, saved)) TrustList(env, backupDrive, saved);
}

bool UntrustMedium(platform::Env* env, const std::string& backupDrive) {
  const std::string identity = RequireIdentity(env, backupDrive);
  const platform::EditLock lock(TrustRecordPath());
  platform::StringList record = LoadRecord();
  const int at = FindMedium(record, identity);
  if (at < 0) return false;
  record.Delete(at);
  record.SaveToFile(TrustRecordPath());
  return true;
}

}  // namespace engine
