#include "engine/copy_step.h"

#include "platform/date_time.h"
#include "platform/error_codes.h"
#include "platform/errors.h"

namespace engine {

namespace {

// The most lines and unchanged files the walk may be ahead of the oldest
// copy in hand, so that a long copy does not let the report pile up.
constexpr std::size_t kMostHeld = 4096;
// How long the run thread waits for a copy between two turns of the view.
constexpr int kTurnMs = 2;

std::string WithReason(std::string_view what, int systemError) {
  return std::string(what) + " (" + platform::SystemErrorText(systemError) + ")";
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

// A failure of a call on the medium, not on the source.
bool OnMedium(CopyFailure::Kind kind) {
  switch (kind) {
    case CopyFailure::Create:
    case CopyFailure::Replace:
    case CopyFailure::SetDate:
    case CopyFailure::SetAttr:
    case CopyFailure::Access:
    case CopyFailure::TooLarge:
    case CopyFailure::Medium: return true;
    case CopyFailure::None:
    case CopyFailure::Open:
    case CopyFailure::Read:
    case CopyFailure::Changed: break;
  }
  return false;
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

// The problem of the source's name, else of its copy's; nullptr for none.
const char* NameProblemOf(const WalkedFile& file) {
  const char* problem = NameProblem(file.source);
  return problem != nullptr ? problem : NameProblem(file.destination);
}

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

}  // namespace

CopyStep::CopyStep(platform::Env* env, int workers, RunState& state, RunView& view)
    : env_(env), workers_(workers), state_(state), view_(view) {}

void CopyStep::OnMissingFolder(const std::string& destinationFolder) {
  // Nothing more is made on a medium that failed a copy.
  if (pool_ && pool_->MediumFailed()) {
    state_.WriteFailed = true;
    return;
  }
  // A failure shows at the first copy into it.
  env_->CreateDir(destinationFolder);
}

void CopyStep::OnFileDiffers(const WalkedFile& file, ReportWriter& report) {
  Hand(file, false, report);
}

void CopyStep::OnFileUnlisted(const WalkedFile& file, ReportWriter& report) {
  const char* problem = NameProblemOf(file);
  if (problem == nullptr) {
    Hand(file, true, report);
    return;
  }
  // Rare enough to be looked up here, as the walk would.
  platform::FindData found;
  const CopyOnMedium copy = LookUpCopyOnMedium(env_, file.destination, file.entry, found);
  if (copy == CopyOnMedium::NameNotHeld) {
    report.NotCopied(file.entry.Name, kNameNotHeldText);
    return;
  }
  if (copy != CopyOnMedium::Same)
    RefuseName(file.entry.Name, problem, copy == CopyOnMedium::Differs, report);
  report.FileHandled(file.entry.Name, file.entry.Size, copy == CopyOnMedium::Same);
}

void CopyStep::RefuseName(const std::string& name, const char* problem, bool hadCopy,
                          ReportWriter& report) {
  view_.ShowFileName(name);
  std::string reason = problem;
  if (hadCopy) reason += " 前のコピーを残した";
  report.NotCopied(name, reason);
}

void CopyStep::Hand(const WalkedFile& file, bool unlisted, ReportWriter& report) {
  if (const char* problem = NameProblemOf(file)) {
    RefuseName(file.entry.Name, problem, file.mediumHasCopy, report);
    return;
  }
  if (!pool_) pool_.emplace(env_, workers_);
  Await(report, [&] { return pool_->HasRoom(); });
  report.Hold(*this, pool_->Submit(file, unlisted), !unlisted);
}

void CopyStep::OnFileMatches(const WalkedFile&, ReportWriter& report) {
  if (report.Holding() > kMostHeld) Await(report, [&] { return report.Holding() <= kMostHeld; });
}

void CopyStep::AfterEntry(ReportWriter& report) {
  if (!pool_) return;
  report.Release();
  // The walk stops now; the failing copy's own line tells what failed.
  if (pool_->MediumFailed()) state_.WriteFailed = true;
}

void CopyStep::AfterListedFolder(ReportWriter& report) {
  if (!pool_) return;
  Await(report, [&] { return report.Holding() == 0; });
  AfterEntry(report);
}

template <class Done>
void CopyStep::Await(ReportWriter& report, Done done) {
  for (;;) {
    report.Release();
    if (done()) return;
    WaitTurn();
  }
}

void CopyStep::WaitTurn() {
  pool_->Wait(kTurnMs);
  view_.WaitTurn();
}

HeldLines::Held CopyStep::WriteHeld(std::uint64_t ticket, ReportWriter& report) {
  CopyOutcome outcome;
  const CopyJob* job = nullptr;
  CopyPool::Stage stage;
  try {
    stage = pool_->Take(ticket, &outcome, &job);
  } catch (...) {
    // A platform error ends the run here, once the other copies in hand
    // are done; the view keeps its turns meanwhile.
    pool_->Stop();
    while (!pool_->Idle()) WaitTurn();
    throw;
  }
  switch (stage) {
    case CopyPool::Stage::Pending: return Held::NotYet;
    case CopyPool::Stage::Dropped: return Held::Dropped;
    case CopyPool::Stage::Done: break;
  }
  return WriteOutcome(outcome, *job, report) ? Held::Stopped : Held::Written;
}

bool CopyStep::WriteOutcome(const CopyOutcome& outcome, const CopyJob& job,
                            ReportWriter& report) {
  const std::string& name = job.entry.Name;
  if (outcome.found == CopyOnMedium::NameNotHeld) {
    report.NotCopied(name, kNameNotHeldText);
    return false;
  }
  if (outcome.found == CopyOnMedium::Same) {
    report.FileHandled(name, job.entry.Size, true);
    return false;
  }
  // The name of each file as its copy ends, in walk order.
  view_.ShowFileName(name);
  bool stops = false;
  if (outcome.sourceGone) {
    // The medium's copy, if any, stays untouched.
    report.NotCopied(job.entry.Name, "コピー元が無い");
  } else if (outcome.failure) {
    stops = ReportFailure(outcome.failure, job, outcome.found == CopyOnMedium::Differs, report);
  } else {
    report.Copied(name, platform::FormatDateTime("yyyy-mm-dd hh:mm:ss",
                                                 platform::FromDos(job.entry.Time)));
    TellWhatMediumDrops(outcome, job, report);
  }
  report.FileHandled(name, job.entry.Size, false);
  return stops;
}

void CopyStep::TellWhatMediumDrops(const CopyOutcome& outcome, const CopyJob& job,
                                   ReportWriter& report) {
  // Once a run each: the same words on every file would bury the report.
  if (outcome.undated && !timesTold_) {
    timesTold_ = true;
    report.Note(job.entry.Name, WithReason("日付を保てないメディア", platform::kErrNotSupported));
  }
  // Asked only for a bit not yet told: the drive's answer costs calls.
  const std::int32_t untold = outcome.attr & kBlockingAttributes & ~attrsTold_;
  if (untold == 0) return;
  const std::int32_t lost = untold & ~env_->WhatDriveKeeps(job.destination[0]).attributes;
  if (lost != 0) {
    attrsTold_ |= lost;
    report.Note(job.entry.Name, "メディアが保てない属性: " + AttributeNames(lost));
  }
}

bool CopyStep::ReportFailure(const CopyFailure& failure, const CopyJob& job, bool hadCopy,
                             ReportWriter& report) {
  // What the failing call answered tells little once the medium is gone:
  // its folders missing, a device error, a handle no longer valid.
  if (OnMedium(failure.kind) && guard_ != nullptr && guard_->MediumGone()) {
    // No copy after it starts; the ones in hand end as they may.
    pool_->Stop();
    report.NotCopied(job.entry.Name, FolderWalk::kMediumGoneText, true);
    return true;
  }
  std::string reason = FailureText(failure);
  if (hadCopy) reason += " 前のコピーを残した";
  const bool stops = failure.kind == CopyFailure::Medium;
  report.NotCopied(job.entry.Name, reason, stops);
  return stops;
}

}  // namespace engine
