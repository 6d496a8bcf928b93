#include "engine/copy_step.h"

#include "FileSub/FileSub.h"
#include "platform/date_time.h"
#include "platform/drive_path.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace engine {

using platform::Env;
using platform::FindData;

namespace {

std::string WithReason(std::string_view what, int systemError) {
  return std::string(what) + " (" + platform::SystemErrorText(systemError) + ")";
}

// What a create-anew with normal attributes refuses to replace, as Windows
// refuses it.
constexpr std::int32_t kNotReplaceable = platform::faReadOnly | platform::faHidden |
                                         platform::faSysFile | platform::faDirectory;

std::string FailureText(const CopyFailure& failure) {
  switch (failure.kind) {
    case CopyFailure::Read: return WithReason("読込み失敗", failure.error);
    case CopyFailure::Changed: return "コピー中に変更された";
    case CopyFailure::SetDate: return WithReason("日付を設定できない", failure.error);
    case CopyFailure::SetAttr: return WithReason("属性を設定できない", failure.error);
    case CopyFailure::TooLarge:
    case CopyFailure::Write: return WithReason("書込み失敗", failure.error);
    case CopyFailure::None: break;
  }
  return {};
}

// Written to since the listing: what was read may be half old, half new.
CopyFailure CheckUnchanged(const MovedData& moved, const FindData& entry) {
  const bool unchanged =
      moved.time == entry.Time && moved.size == moved.bytes && moved.size == entry.Size;
  return unchanged ? CopyFailure{} : CopyFailure{CopyFailure::Changed};
}

CopyFailure StampDate(Env* env, FileHandle& out, platform::DosDateTime time) {
  if (env->FileSetDate(out.Get(), time)) return {};
  return {CopyFailure::SetDate, env->LastError()};
}

CopyFailure CloseCopy(Env* env, FileHandle& out) {
  // A failed close may mean the data never reached the medium.
  if (out.Close()) return {};
  return {CopyFailure::Write, env->LastError()};
}

CopyFailure SetAttributes(Env* env, const std::string& temp, const FindData& entry,
                          std::int32_t sourceAttr) {
  // A file created anew already has just the archive attribute. The
  // listing left out hidden and system, which the open source gave.
  const std::int32_t attr = entry.Attr | (sourceAttr & (platform::faHidden | platform::faSysFile));
  if (attr == platform::faArchive || env->FileSetAttr(temp, attr)) return {};
  return {CopyFailure::SetAttr, env->LastError()};
}

}  // namespace

void CopyStep::OnMissingFolder(const std::string& destinationFolder) {
  // A failure shows at the first copy into it.
  env_->CreateDir(destinationFolder);
}

void CopyStep::OnFileDiffers(const WalkedFile& file, ReportWriter& report) {
  FileHandle in(env_, filesub::_FileOpen(file.source, "r"));
  if (!in.IsOpen()) {
    // Gone since the listing: the medium's copy, if any, stays untouched.
    report.NotCopied(file.entry.Name, "コピー元が無い");
    return;
  }
  filesub::CheckFileName("_FileOpen", file.destination);
  // The copy replaces the old one only where creating it anew could.
  if (file.mediumHasCopy) CheckReplaceable(file.destination);
  const CopyFailure failure = CopyIntoPlace(in, file);
  if (!failure) {
    report.Copied(file.entry.Name, platform::FormatDateTime("yyyy-mm-dd hh:mm:ss",
                                                            platform::FromDos(file.entry.Time)));
    return;
  }
  RemoveTemp();
  ReportFailure(failure, file, report);
}

CopyFailure CopyStep::CopyIntoPlace(FileHandle& in, const WalkedFile& file) {
  FileHandle out = CreateTemp(file.destination);
  const MovedData moved = MoveData(env_, in.Get(), out.Get(), state_.Buffer.Bytes(), view_);
  CopyFailure failure = moved.failure;
  if (!failure) failure = CheckUnchanged(moved, file.entry);
  // An undated copy would not match its source at the next run anyway, so
  // it is not put in place: the old copy stays and the file is tried again.
  if (!failure) failure = StampDate(env_, out, file.entry.Time);
  const CopyFailure closed = CloseCopy(env_, out);
  if (!failure) failure = closed;
  in.Close();
  if (!failure) failure = SetAttributes(env_, temp_, file.entry, moved.attr);
  if (!failure) failure = PutInPlace(file.destination);
  return failure;
}

FileHandle CopyStep::CreateTemp(const std::string& destinationFile) {
  // Not put through the 240-byte check: its folder with a name of at least
  // one byte passed it, and the temporary name is short enough that the
  // path also stays within Windows' 260 characters.
  temp_.assign(platform::drive_path::FolderPart(destinationFile)).append(kCopyTempName);
  std::int32_t out = env_->FileCreate(temp_, platform::Share::Exclusive);
  // A leftover of a broken copy may carry the attributes its source gave
  // it, which a create-anew refuses.
  if (out <= 0 && env_->LastError() == platform::kErrAccessDenied &&
      env_->FileSetAttr(temp_, 0))
    out = env_->FileCreate(temp_, platform::Share::Exclusive);
  if (out <= 0) CannotReplace(destinationFile);
  return FileHandle(env_, out);
}

CopyFailure CopyStep::PutInPlace(const std::string& destinationFile) {
  if (env_->FileReplace(temp_, destinationFile)) return {};
  const int error = env_->LastError();
  // Held by another program, or made read-only since the check: as a
  // create-anew of it would have.
  if (error == platform::kErrSharingViolation || error == platform::kErrAccessDenied) {
    RemoveTemp();
    CannotReplace(destinationFile);
  }
  return {CopyFailure::Write, error};
}

void CopyStep::CheckReplaceable(const std::string& destinationFile) {
  const std::int32_t attr = env_->FileGetAttr(destinationFile);
  if (attr >= 0 && (attr & kNotReplaceable) != 0) CannotReplace(destinationFile);
}

void CopyStep::CannotReplace(const std::string& destinationFile) {
  filesub::FatalError("_FileOpen / [" + destinationFile + "] <c> オープン失敗");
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
  if (failure.kind == CopyFailure::Write) {
    state_.WriteFailure = line;
    state_.WriteFailed = true;
  }
}

}  // namespace engine
