#include "engine/copy_step.h"

#include <cstdio>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include "platform/date_time.h"
#include "platform/drive_path.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace engine {

using platform::Env;
using platform::FindData;

namespace {

// Linux flushes the whole drive at the run's end, which covers new files;
// a copy that replaces an older one is flushed before the rename in any
// case, or a power cut could leave neither. Windows flushes a volume only
// for an administrator, so there every copy is flushed.
#if defined(_WIN32)
constexpr bool kFlushEveryCopy = true;
#else
constexpr bool kFlushEveryCopy = false;
#endif

constexpr std::int32_t kDosBits =
    platform::faReadOnly | platform::faHidden | platform::faSysFile | platform::faArchive;
// What keeps a file from being replaced, on Windows as here.
constexpr std::int32_t kBlocking = platform::faReadOnly | platform::faHidden | platform::faSysFile;

std::string WithReason(std::string_view what, int systemError) {
  return std::string(what) + " (" + platform::SystemErrorText(systemError) + ")";
}

// The medium itself refuses writes: nothing later in the run can succeed.
bool IsMediumError(int code) {
  return code == platform::kErrWriteProtect || code == platform::kErrNotReady ||
         code == platform::kErrIoDevice || code == platform::kErrGenFailure ||
         platform::IsDiskFull(code);
}

// A write into the folder the walk has just found or made on the medium.
// The folder's going means the medium went with it (pulled out, unmounted,
// leaving the bare mount point) or was changed under the run: every later
// copy would fail the same way, or land elsewhere.
bool IsMediumWriteError(int code) {
  return IsMediumError(code) || code == platform::kErrPathNotFound;
}

std::string FailureText(const CopyFailure& failure) {
  switch (failure.kind) {
    case CopyFailure::Open:
    case CopyFailure::Create:
    case CopyFailure::Replace: return WithReason("オープン失敗", failure.error);
    case CopyFailure::Read: return WithReason("読込み失敗", failure.error);
    case CopyFailure::Changed: return "コピー中に変更された";
    case CopyFailure::SetDate: return WithReason("日付を設定できない", failure.error);
    case CopyFailure::SetAttr: return WithReason("属性を設定できない", failure.error);
    case CopyFailure::Access: return WithReason("アクセス権を設定できない", failure.error);
    case CopyFailure::TooLarge:
    case CopyFailure::Medium: return WithReason("書込み失敗", failure.error);
    case CopyFailure::None: break;
  }
  return {};
}

// What the file routines would have ended the program for, as a reason.
const char* NameProblem(const std::string& name) {
  if (name.empty()) return "ファイル名が無い";
  if (name.size() > 240) return "ファイル名が異常に長い";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || byte == 0xFF) return "ファイル名に制御コードが含まれている";
  }
  return nullptr;
}

// Written to between the listing and the open.
CopyFailure CheckAsListed(const MovedData& moved, const FindData& entry) {
  const bool unchanged =
      moved.time == entry.Time && moved.size == moved.bytes && moved.size == entry.Size;
  return unchanged ? CopyFailure{} : CopyFailure{CopyFailure::Changed};
}

CopyFailure MediumFailure(Env* env) { return {CopyFailure::Medium, env->LastError()}; }

std::string AttributeNames(std::int32_t attr) {
  std::string names;
  auto add = [&](std::int32_t bit, const char* name) {
    if (!(attr & bit)) return;
    if (!names.empty()) names += ' ';
    names += name;
  };
  add(platform::faReadOnly, "読取専用");
  add(platform::faHidden, "隠し");
  add(platform::faSysFile, "システム");
  return names;
}

std::string UniqueTempName() {
  // Two runs into one folder, from two processes or one, never share it.
  static unsigned counter = 0;
#if defined(_WIN32)
  const unsigned pid = static_cast<unsigned>(_getpid());
#else
  const unsigned pid = static_cast<unsigned>(::getpid());
#endif
  char name[32];
  std::snprintf(name, sizeof name, "~mv%06x%02x.tmp", pid & 0xFFFFFFu, counter++ & 0xFFu);
  return name;
}

}  // namespace

CopyStep::CopyStep(Env* env, RunState& state, RunView& view)
    : env_(env), state_(state), view_(view), tempName_(UniqueTempName()) {}

void CopyStep::OnMissingFolder(const std::string& destinationFolder) {
  // A failure shows at the first copy into it.
  env_->CreateDir(destinationFolder);
}

void CopyStep::OnFileDiffers(const WalkedFile& file, ReportWriter& report) {
  undated_ = false;
  tempMade_ = false;
  attr_ = 0;
  for (const std::string* name : {&file.source, &file.destination}) {
    if (const char* problem = NameProblem(*name)) {
      std::string reason = problem;
      if (file.mediumHasCopy) reason += " 前のコピーを残した";
      report.NotCopied(file.entry.Name, reason);
      return;
    }
  }
  FileHandle in(env_, env_->FileOpen(file.source, platform::Access::Read,
                                     platform::Share::Exclusive));
  CopyFailure failure;
  if (!in.IsOpen()) {
    const int error = env_->LastError();
    if (error == platform::kErrFileNotFound || error == platform::kErrPathNotFound) {
      // Gone since the listing: the medium's copy, if any, stays untouched.
      report.NotCopied(file.entry.Name, "コピー元が無い");
      return;
    }
    // Held by another program, or no longer a file (a FIFO, a device).
    failure = {CopyFailure::Open, error};
  } else {
    failure = CopyIntoPlace(in, file);
  }
  if (!failure) {
    report.Copied(file.entry.Name, platform::FormatDateTime("yyyy-mm-dd hh:mm:ss",
                                                            platform::FromDos(file.entry.Time)));
    TellWhatMediumDrops(file, report);
    return;
  }
  if (tempMade_) RemoveTemp();
  ReportFailure(failure, file, report);
}

CopyFailure CopyStep::CopyIntoPlace(FileHandle& in, const WalkedFile& file) {
  platform::FileStamp before;
  if (!env_->FileGetStamp(in.Get(), &before)) return {CopyFailure::Read, env_->LastError()};
  CopyFailure failure;
  FileHandle out(env_, CreateTemp(file.destination, failure));
  if (failure) return failure;
  if (!env_->FileLimitAccess(out.Get(), in.Get()))
    failure = {CopyFailure::Access, env_->LastError()};
  MovedData moved;
  if (!failure) {
    moved = MoveData(env_, in.Get(), out.Get(), state_.Buffer.Bytes(), view_);
    failure = moved.failure;
  }
  if (!failure) {
    // A write of the same size within the DOS time's two seconds shows
    // only in the stamp.
    platform::FileStamp after;
    if (!env_->FileGetStamp(in.Get(), &after)) {
      failure = {CopyFailure::Read, env_->LastError()};
    } else if (!(after == before)) {
      failure = {CopyFailure::Changed};
    }
  }
  if (!failure) failure = CheckAsListed(moved, file.entry);
  if (!failure) failure = StampDate(out, file.entry.Time);
  if (!failure && (kFlushEveryCopy || file.mediumHasCopy) && !env_->FileFlush(out.Get()))
    failure = MediumFailure(env_);
  // A failed close may mean the data never reached the medium.
  if (!out.Close() && !failure) failure = MediumFailure(env_);
  in.Close();
  // All four bits of the open source: a listing may not give read-only
  // as the source's file system keeps it.
  attr_ = moved.attr & kDosBits;
  if (!failure) failure = SetAttributes(attr_);
  if (!failure) failure = PutInPlace(file);
  return failure;
}

CopyFailure CopyStep::StampDate(FileHandle& out, platform::DosDateTime time) {
  if (env_->FileSetDate(out.Get(), time)) return {};
  const int error = env_->LastError();
  // A medium that keeps no time: the copy is still better than none, and an
  // undated copy on it is all it can ever hold.
  if (error == platform::kErrNotSupported) {
    undated_ = true;
    return {};
  }
  // An undated copy would not match its source at the next run anyway, so
  // it is not put in place: the old copy stays and the file is tried again.
  return {CopyFailure::SetDate, error};
}

CopyFailure CopyStep::SetAttributes(std::int32_t attr) {
  // A file created anew already has just the archive attribute.
  if (attr == platform::faArchive || env_->FileSetAttr(temp_, attr)) return {};
  return {CopyFailure::SetAttr, env_->LastError()};
}

void CopyStep::TellWhatMediumDrops(const WalkedFile& file, ReportWriter& report) {
  // Once a run each: the same words on every file would bury the report.
  if (undated_ && !timesTold_) {
    timesTold_ = true;
    report.Note(file.entry.Name, WithReason("日付を保てないメディア", platform::kErrNotSupported));
  }
  // Asked only for a bit not yet told: the drive's answer costs calls.
  const std::int32_t untold = attr_ & kBlocking & ~attrsTold_;
  if (untold == 0) return;
  const std::int32_t lost = untold & ~env_->WhatDriveKeeps(file.destination[0]).attributes;
  if (lost != 0) {
    attrsTold_ |= lost;
    report.Note(file.entry.Name, "メディアが保てない属性: " + AttributeNames(lost));
  }
}

std::int32_t CopyStep::CreateTemp(const std::string& destinationFile, CopyFailure& failure) {
  // Not put through the 240-byte check: its folder with a name of at least
  // one byte passed it, and the temporary name is short enough that the
  // path also stays within Windows' 260 characters.
  temp_.assign(platform::drive_path::FolderPart(destinationFile)).append(tempName_);
  std::int32_t out = env_->FileCreate(temp_, platform::Share::Exclusive);
  // A leftover of a broken copy may carry the attributes its source gave
  // it, which a create-anew refuses.
  if (out <= 0 && env_->LastError() == platform::kErrAccessDenied &&
      env_->FileSetAttr(temp_, 0))
    out = env_->FileCreate(temp_, platform::Share::Exclusive);
  tempMade_ = out > 0;
  if (out <= 0) {
    const int error = env_->LastError();
    failure = {IsMediumWriteError(error) ? CopyFailure::Medium : CopyFailure::Create, error};
  }
  return out;
}

CopyFailure CopyStep::PutInPlace(const WalkedFile& file) {
  // The medium's own read-only, hidden or system copy: what blocks the
  // rename is cleared first, and given back when the rename fails.
  const std::int32_t old = file.mediumHasCopy ? env_->FileGetAttr(file.destination) : -1;
  if (old >= 0 && (old & platform::faDirectory))
    return {CopyFailure::Replace, platform::kErrAccessDenied};
  const bool cleared =
      old >= 0 && (old & kBlocking) && env_->FileSetAttr(file.destination, old & ~kBlocking);
  if (env_->FileReplace(temp_, file.destination)) return {};
  const int error = env_->LastError();
  if (cleared) env_->FileSetAttr(file.destination, old);
  return {IsMediumWriteError(error) ? CopyFailure::Medium : CopyFailure::Replace, error};
}

void CopyStep::RemoveTemp() {
  // Read-only once it has its attributes.
  if (!env_->DeleteFile(temp_) && env_->FileSetAttr(temp_, 0)) env_->DeleteFile(temp_);
}

void CopyStep::ReportFailure(const CopyFailure& failure, const WalkedFile& file,
                             ReportWriter& report) {
  std::string reason = FailureText(failure);
  if (file.mediumHasCopy) reason += " 前のコピーを残した";
  const std::string line = report.NotCopied(file.entry.Name, reason);
  if (failure.kind == CopyFailure::Medium) {
    state_.WriteFailure = line;
    state_.WriteFailed = true;
  }
}

}  // namespace engine
