#include "engine/file_copier.h"

#include <atomic>

#include "engine/move_data.h"
#include "platform/drive_path.h"
#include "platform/error_codes.h"
#include "platform/system_choices.h"

namespace engine {

using platform::Env;
using platform::FindData;

namespace {

constexpr std::int32_t kDosBits =
    platform::faReadOnly | platform::faHidden | platform::faSysFile | platform::faArchive;
bool IsMediumError(int code) {
  return code == platform::kErrWriteProtect || code == platform::kErrNotReady ||
         code == platform::kErrIoDevice || code == platform::kErrGenFailure ||
         platform::IsDiskFull(code);
}

// Written to between the listing and the open.
CopyFailure CheckAsListed(const MovedData& moved, const FindData& entry) {
  const bool unchanged =
      moved.time == entry.Time && moved.size == moved.bytes && moved.size == entry.Size;
  return unchanged ? CopyFailure{} : CopyFailure{CopyFailure::Changed};
}

// The medium itself refuses writes, or the folder the walk found or made
// on it has gone: every later copy would fail the same way, or land
// elsewhere.
bool IsMediumWriteError(int code) {
  return IsMediumError(code) || code == platform::kErrPathNotFound;
}

CopyFailure MediumFailure(Env* env) { return {CopyFailure::Medium, env->LastError()}; }

// A time, access or attribute refused as the writes are (write-protected,
// failing): the medium's failure. What it does not support costs the
// entry alone.
CopyFailure StageFailure(CopyFailure::Kind stage, int error) {
  return {IsMediumWriteError(error) ? CopyFailure::Medium : stage, error};
}

}  // namespace

FileCopier::FileCopier(Env* env, std::atomic<unsigned>* roomLost)
    : env_(env), roomLost_(roomLost), tempName_(NewCopyTempName()) {}

CopyOutcome FileCopier::Copy(const WalkedFile& file, bool unlisted, unsigned roomLostSeen) {
  CopyOutcome outcome;
  if (unlisted) {
    outcome.found = LookUpCopyOnMedium(env_, file.destination, file.entry, found_);
    if (outcome.found == CopyOnMedium::Same || outcome.found == CopyOnMedium::NameNotHeld)
      return outcome;
    const WalkedFile looked{file.source, file.destination, file.entry,
                            outcome.found == CopyOnMedium::Differs};
    return Copy(looked, false, roomLostSeen);
  }
  outcome.found = file.mediumHasCopy ? CopyOnMedium::Differs : CopyOnMedium::Missing;
  tempMade_ = false;
  gaveWay_ = false;
  roomLostSeen_ = roomLostSeen;
  // Other readers go along, writers are kept out: so the copier's own
  // other workers may copy the same file under another name (a link).
  FileHandle in(env_, env_->FileOpen(file.source, platform::Access::Read,
                                     platform::Share::DenyWrite));
  if (!in.IsOpen()) {
    const int error = env_->LastError();
    // Gone since the listing: the medium's copy, if any, stays untouched.
    if (error == platform::kErrFileNotFound || error == platform::kErrPathNotFound)
      outcome.sourceGone = true;
    else  // held by another program, or no longer a file (a FIFO, a device)
      outcome.failure = {CopyFailure::Open, error};
    return outcome;
  }
  outcome.failure = CopyIntoPlace(in, file, outcome);
  // Told before its room is freed, which the copies in hand might take.
  if (roomLost_ != nullptr && !gaveWay_ && outcome.failure.kind == CopyFailure::Medium &&
      platform::IsDiskFull(outcome.failure.error))
    roomLost_->fetch_add(1);
  if (outcome.failure && tempMade_) RemoveTemp();
  return outcome;
}

CopyFailure FileCopier::CopyIntoPlace(FileHandle& in, const WalkedFile& file,
                                      CopyOutcome& outcome) {
  platform::FileStamp before;
  if (!env_->FileGetStamp(in.Get(), &before)) return {CopyFailure::Read, env_->LastError()};
  CopyFailure failure;
  FileHandle out(env_, CreateTemp(file.destination, failure));
  if (failure) return failure;
  if (!env_->FileLimitAccess(out.Get(), in.Get()))
    failure = StageFailure(CopyFailure::Access, env_->LastError());
  MovedData moved;
  if (!failure) {
    moved = MoveData(env_, in.Get(), out.Get(), before.size, buffer_.Bytes(),
                     GiveWay{roomLost_, roomLostSeen_});
    failure = moved.failure;
    gaveWay_ = moved.gaveWay;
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
  if (!failure) failure = StampDate(out, file.entry.Time, before.modified, outcome);
  if (!failure && (platform::FlushEveryCopy() || file.mediumHasCopy) &&
      !env_->FileFlush(out.Get()))
    failure = MediumFailure(env_);
  // A failed close may mean the data never reached the medium.
  if (!out.Close() && !failure) failure = MediumFailure(env_);
  in.Close();
  // All four bits of the open source: a listing may not give read-only
  // as the source's file system keeps it.
  outcome.attr = moved.attr & kDosBits;
  if (!failure) failure = SetAttributes(outcome.attr);
  if (!failure) failure = PutInPlace(file);
  return failure;
}

CopyFailure FileCopier::StampDate(FileHandle& out, platform::DosDateTime time,
                                  std::int64_t modified, CopyOutcome& outcome) {
  // The source's own time where the medium keeps it finer than DOS does.
  if (env_->FileSetExactDate(out.Get(), time, modified)) return {};
  const int error = env_->LastError();
  // A medium that keeps no time: the copy is still better than none, and an
  // undated copy on it is all it can ever hold.
  if (error == platform::kErrNotSupported) {
    outcome.undated = true;
    return {};
  }
  // An undated copy would not match its source at the next run anyway, so
  // it is not put in place: the old copy stays and the file is tried again.
  return StageFailure(CopyFailure::SetDate, error);
}

CopyFailure FileCopier::SetAttributes(std::int32_t attr) {
  // A file created anew already has just the archive attribute.
  if (attr == platform::faArchive || env_->FileSetAttr(temp_, attr)) return {};
  return StageFailure(CopyFailure::SetAttr, env_->LastError());
}

std::int32_t FileCopier::CreateTemp(const std::string& destinationFile, CopyFailure& failure) {
  // Not put through the 240-byte check: its folder with a name of at least
  // one byte passed it, and the temporary name is short enough that the
  // path also stays within Windows' 260 characters.
  temp_.assign(platform::drive_path::FolderPart(destinationFile)).append(tempName_);
  std::int32_t out = env_->FileCreate(temp_, platform::Share::Exclusive);
  int error = out > 0 ? 0 : env_->LastError();
  // A leftover of a broken copy may carry the attributes its source gave
  // it, which a create-anew refuses. Where there is none (a folder that
  // may not be written), the refusal is the reason, not the look-up's.
  if (error == platform::kErrAccessDenied && env_->FileSetAttr(temp_, 0)) {
    out = env_->FileCreate(temp_, platform::Share::Exclusive);
    error = out > 0 ? 0 : env_->LastError();
  }
  tempMade_ = out > 0;
  if (out <= 0)
    failure = {IsMediumWriteError(error) ? CopyFailure::Medium : CopyFailure::Create, error};
  return out;
}

CopyFailure FileCopier::PutInPlace(const WalkedFile& file) {
  // The medium's own read-only, hidden or system copy: what blocks the
  // rename is cleared first, and given back when the rename fails.
  const std::int32_t old = file.mediumHasCopy ? env_->FileGetAttr(file.destination) : -1;
  if (old >= 0 && (old & platform::faDirectory))
    return {CopyFailure::Replace, platform::kErrAccessDenied};
  const bool cleared =
      old >= 0 && (old & kBlockingAttributes) && env_->FileSetAttr(file.destination, old & ~kBlockingAttributes);
  if (env_->FileReplace(temp_, file.destination)) return {};
  const int error = env_->LastError();
  if (cleared) env_->FileSetAttr(file.destination, old);
  return {IsMediumWriteError(error) ? CopyFailure::Medium : CopyFailure::Replace, error};
}

void FileCopier::RemoveTemp() {
  // Read-only once it has its attributes.
  if (!env_->DeleteFile(temp_) && env_->FileSetAttr(temp_, 0)) env_->DeleteFile(temp_);
}

}  // namespace engine
