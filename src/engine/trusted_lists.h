// Which media lists this PC lets decide what is copied onto them. A list
// names folders of this PC, so a stranger's medium whose list names the
// user's keys would carry them off at one press, or unasked when backups
// start on insertion. A list is trusted once this PC wrote it or its user
// approved it.
//
// The record is "Muravelt.trust" in the program's folder, one line per
// medium: its identity (the volume and index of its root folder, which stay
// across insertions) and the SHA-256 of the folders its list names, in
// order. The comment and other lines copy nothing and are left out, so only
// a change of what would be copied makes a list new. Changes of the record
// take turns among the program's copies (EditLock) and are saved whole.
//
// Errors: the record's reads and writes throw platform::EFOpenError and
// EFCreateError naming the record; a medium whose root cannot be looked up
// is never trusted and cannot be trusted (EFOpenError naming its root).
#pragma once

#include <string>

#include "engine/folder_list.h"
#include "platform/env.h"

namespace engine {

std::string TrustRecordPath();

// What a trust record holds for a list: the digest of its folders.
std::string ListDigest(const FolderListData& list);

bool IsListTrusted(platform::Env* env, const std::string& backupDrive,
                   const FolderListData& list);

// Records list as this medium's trusted one, in place of any before it.
void TrustList(platform::Env* env, const std::string& backupDrive, const FolderListData& list);

// Trusts the list the medium holds now: after this PC saved it. Does
// nothing when the medium has no list.
void TrustSavedList(platform::Env* env, const std::string& backupDrive);

// Forgets the medium's list; false when none was trusted.
bool UntrustMedium(platform::Env* env, const std::string& backupDrive);

}  // namespace engine
