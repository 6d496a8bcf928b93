#include "engine/backup_run.h"

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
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

// The hidden and system bits that a listing without DOS flags leaves out.
std::int32_t SourceDosFlags(const std::string& sourceFile) {
  const std::int32_t attr = Env::Default()->FileGetAttr(sourceFile);
  return attr < 0 ? 0 : attr & (platform::faHidden | platform::faSysFile);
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
  if (state_.WriteFailed) return RunOutcome::WriteFailed;
  return state_.AbortFlag ? RunOutcome::Aborted : RunOutcome::Complete;
}

void BackupRun::MakeFolder(const std::string& destinationFolder) {
  Env* env = Env::Default();
  if (!env->DirectoryExists(destinationFolder)) env->CreateDir(destinationFolder);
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
    walk_.ReportCopied(entry.Name,
                       platform::FormatDateTime("yyyy-mm-dd hh:mm:ss",
                                                platform::FromDos(entry.Time)));
    return;
  }
  // Part of a file is never a valid backup.
  env->DeleteFile(destinationFile);
  if (failure == Failure::Read) {
    walk_.ReportNotCopied(entry.Name, WithReason("読込み失敗", error));
    return;
  }
  state_.WriteFailure =
      walk_.ReportNotCopied(entry.Name, WithReason("書込み失敗", error));
  state_.WriteFailed = true;
}

}  // namespace engine
