#include "engine/backup_run.h"

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "platform/cp932.h"
#include "platform/date_time.h"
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

// What keeps a copy from being put in place.
enum class Failure { None, Read, Changed, SetDate, SetAttr, TooLarge, Write };

std::string FailureText(Failure failure, int error) {
  switch (failure) {
    case Failure::Read: return WithReason("読込み失敗", error);
    case Failure::Changed: return "コピー中に変更された";
    case Failure::SetDate: return WithReason("日付を設定できない", error);
    case Failure::SetAttr: return WithReason("属性を設定できない", error);
    case Failure::TooLarge:
    case Failure::Write: return WithReason("書込み失敗", error);
    case Failure::None: break;
  }
  return {};
}


// The system's copy moves at most this much between two turns of the
// view (about a millisecond's work), so that the window answers while a
// large file is copied. An abort still lets the file in hand finish.
constexpr std::int64_t kCopyStep = std::int64_t{1} << 20;

// What the copy of a source found.
struct Copied {
  Failure failure = Failure::None;
  int error = 0;
  std::int64_t bytes = 0;
  // The source's, once its data is moved.
  platform::DosDateTime time = 0;
  std::int64_t size = 0;
  std::int32_t attr = 0;
};

bool ReadInfo(Env* env, std::int32_t in, Copied& copied) {
  if (env->FileGetInfo(in, &copied.time, &copied.size, &copied.attr)) return true;
  copied.failure = Failure::Read;
  copied.error = env->LastError();
  return false;
}

// Moves in's data to out and reads in's info after it: the system moves
// what it can; the loop through buffer goes on from there and tells a
// failed read from a failed write.
Copied CopyData(Env* env, std::int32_t in, std::int32_t out, char* buffer, RunView& view) {
  Copied copied;
  for (;;) {
    const std::int64_t moved = env->FileCopyData(in, out, kCopyStep);
    copied.bytes += moved;
    if (moved == kCopyStep) {
      view.PumpEvents();
      continue;
    }
    if (moved == 0) break;  // declined, failed, or at the end
    // A short step is mostly the end, as the size tells.
    if (!ReadInfo(env, in, copied)) return copied;
    if (copied.size <= copied.bytes) return copied;
  }
  std::int64_t sinceLook = 0;
  for (;;) {
    const std::int32_t got = env->FileRead(in, buffer, kCopyBufferSize);
    if (got == 0) break;
    if (got < 0) {
      copied.failure = Failure::Read;
      copied.error = env->LastError();
      return copied;
    }
    const std::int32_t put = env->FileWrite(out, buffer, got);
    if (put != got) {
      // A short count means the medium is full, unless the file has reached
      // the largest size its file system allows.
      const int last = env->LastError();
      copied.error =
          put < 0 || last == platform::kErrFileTooLarge ? last : platform::kErrDiskFull;
      copied.failure =
          copied.error == platform::kErrFileTooLarge ? Failure::TooLarge : Failure::Write;
      return copied;
    }
    copied.bytes += got;
    if ((sinceLook += got) >= kCopyStep) {
      sinceLook = 0;
      view.PumpEvents();
    }
  }
  ReadInfo(env, in, copied);
  return copied;
}

}  // namespace

RunOutcome BackupRun::RunBackup() {
  view_.AddReportLine("");
  view_.AddReportLine(
      "***  Muravelt  " +
      platform::FormatDateTime("yyyy-mm-dd / hh:mm:ss", Env::Default()->Now()) +
      "  ***");
  if (!FolderList.Comment.empty())
    view_.AddReportLine("コメント： " + FolderList.Comment);

  walk_.Walk(*this);
  return Outcome();
}

RunOutcome BackupRun::CopyFolder(const std::string& source,
                                 const std::string& destination) {
  walk_.WalkFolder(source, destination, *this);
  return Outcome();
}

RunOutcome BackupRun::Outcome() const {
  if (state_.WriteFailed) return RunOutcome::WriteFailed;
  return state_.AbortFlag ? RunOutcome::Aborted : RunOutcome::Complete;
}

void BackupRun::MakeFolder(const std::string& destinationFolder) {
  // A failure shows at the first copy into it.
  Env::Default()->CreateDir(destinationFolder);
}

void BackupRun::CannotReplace(const std::string& destinationFile) {
  filesub::FatalError("_FileOpen / [" + destinationFile + "] <c> オープン失敗");
}

std::int32_t BackupRun::CreateTemp(const std::string& destinationFile) {
  // Not put through the 240-byte check: its folder with a name of at least
  // one byte passed it, and the temporary name is short enough that the
  // path also stays within Windows' 260 characters.
  const std::size_t cut = platform::cp932::LastDelimiter(destinationFile, "\\");
  temp_.assign(destinationFile, 0, cut + 1).append(kCopyTempName);
  Env* env = Env::Default();
  std::int32_t out = env->FileCreate(temp_, platform::Share::Exclusive);
  // A leftover of a broken copy may carry the attributes its source gave
  // it, which a create-anew refuses.
  if (out <= 0 && env->LastError() == platform::kErrAccessDenied &&
      env->FileSetAttr(temp_, 0))
    out = env->FileCreate(temp_, platform::Share::Exclusive);
  if (out <= 0) CannotReplace(destinationFile);
  return out;
}

void BackupRun::RemoveTemp() {
  Env* env = Env::Default();
  // Read-only once it has its attributes.
  if (!env->DeleteFile(temp_) && env->FileSetAttr(temp_, 0)) env->DeleteFile(temp_);
}

void BackupRun::FileDiffers(const std::string& sourceFile,
                            const std::string& destinationFile,
                            const FindData& entry) {
  const std::int32_t in = filesub::_FileOpen(sourceFile, "r");
  if (in == 0) {
    // Gone since the listing: the medium's copy, if any, stays untouched.
    walk_.ReportNotCopied(entry.Name, "コピー元が無い");
    return;
  }
  filesub::CheckFileName("_FileOpen", destinationFile);
  Env* env = Env::Default();
  const bool hadCopy = walk_.MediumHasCopy();
  // The copy replaces the old one only where creating it anew could.
  if (hadCopy) {
    const std::int32_t attr = env->FileGetAttr(destinationFile);
    if (attr >= 0 && (attr & kNotReplaceable) != 0) CannotReplace(destinationFile);
  }
  const std::int32_t out = CreateTemp(destinationFile);

  const Copied copied = CopyData(env, in, out, state_.CopyBuffer.get(), view_);
  Failure failure = copied.failure;
  int error = copied.error;
  if (failure == Failure::None &&
      (copied.time != entry.Time || copied.size != copied.bytes ||
       copied.size != entry.Size)) {
    // Written to since the listing: what was read may be half old, half new.
    failure = Failure::Changed;
  }
  // An undated copy would not match its source at the next run anyway, so
  // it is not put in place: the old copy stays and the file is tried again.
  if (failure == Failure::None && !env->FileSetDate(out, entry.Time)) {
    failure = Failure::SetDate;
    error = env->LastError();
  }
  // A failed close may mean the data never reached the medium.
  if (!env->FileClose(out) && failure == Failure::None) {
    failure = Failure::Write;
    error = env->LastError();
  }
  env->FileClose(in);

  if (failure == Failure::None) {
    // A file created anew already has just the archive attribute. The
    // listing left out hidden and system, which the open source gave.
    const std::int32_t attr =
        entry.Attr | (copied.attr & (platform::faHidden | platform::faSysFile));
    if (attr != platform::faArchive && !env->FileSetAttr(temp_, attr)) {
      failure = Failure::SetAttr;
      error = env->LastError();
    }
  }
  if (failure == Failure::None) {
    if (env->FileReplace(temp_, destinationFile)) {
      walk_.ReportCopied(entry.Name,
                         platform::FormatDateTime("yyyy-mm-dd hh:mm:ss",
                                                  platform::FromDos(entry.Time)));
      return;
    }
    error = env->LastError();
    // Held by another program, or made read-only since the check: as a
    // create-anew of it would have.
    if (error == platform::kErrSharingViolation || error == platform::kErrAccessDenied) {
      RemoveTemp();
      CannotReplace(destinationFile);
    }
    failure = Failure::Write;
  }

  RemoveTemp();
  std::string reason = FailureText(failure, error);
  if (hadCopy) reason += " 前のコピーを残した";
  const std::string line = walk_.ReportNotCopied(entry.Name, reason);
  if (failure == Failure::Write) {
    state_.WriteFailure = line;
    state_.WriteFailed = true;
  }
}

}  // namespace engine
