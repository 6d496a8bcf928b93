#include "cli/verify_command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/byte_text.h"
#include "cli/program_context.h"
#include "cli/status_line.h"
#include "cli/stored_drive.h"
#include "cli/terminal_output.h"
#include "cli/terminal_run.h"
#include "cli/terminal_text.h"
#include "cli/terminal_view.h"
#include "cli/usage_error.h"
#include "engine/folder_list.h"
#include "engine/folder_walk.h"
#include "engine/run_state.h"
#include "platform/cp932.h"
#include "platform/env.h"
#include "platform/errors.h"

namespace cli {

namespace {

using platform::Env;

// Each file and its copy are read in turn into the two halves of one
// buffer; large reads keep the calls few.
constexpr std::int32_t kHalfBuffer = 64 * 1024;

std::string WithReason(const std::string& what, int systemError) {
  return what + " (" + platform::SystemErrorText(systemError) + ")";
}

// The report is CP932; this file is UTF-8.
std::string Cp932(const char* utf8) { return platform::cp932::FromUtf8Lossy(utf8); }

// Shows the lines of problems only, each after the folder lines above it
// not shown yet, so that a problem stands in its tree as in a backup's
// report and a medium that matches prints nothing.
class ProblemView : public TerminalView {
 public:
  ProblemView(engine::RunState& state, StatusLine* status)
      : TerminalView(state, status), state_(state) {}

  std::uint64_t Problems() const { return problems_; }

 protected:
  void KeepReportLine(const std::string& text) override {
    const auto depth = static_cast<std::size_t>(std::max(state_.Depth, 0));
    if (text.ends_with(engine::kFolderMarker)) {
      folders_.resize(std::min(depth, folders_.size()));
      folders_.push_back({text, false});
      return;
    }
    for (std::size_t i = 0; i < std::min(depth, folders_.size()); ++i) {
      if (folders_[i].shown) continue;
      TerminalView::KeepReportLine(folders_[i].line);
      folders_[i].shown = true;
    }
    TerminalView::KeepReportLine(text);
    ++problems_;
  }

 private:
  struct Folder {
    std::string line;
    bool shown;
  };

  engine::RunState& state_;
  std::vector<Folder> folders_;  // by depth: the folders above the entry in hand
  std::uint64_t problems_ = 0;
};

// Where the run copies, verify reports: a file that differs is a problem;
// one that matches is, with content, read against its copy.
class VerifyStep {
 public:
  VerifyStep(engine::RunView& view, bool content)
      : view_(view), content_(content),
        buffer_(content ? new char[2 * kHalfBuffer] : nullptr) {}

  void OnMissingFolder(const std::string&) {}  // its files show as missing
  void OnFileDiffers(const engine::WalkedFile& file, engine::ReportWriter& report) {
    ++files_;
    report.NotCopied(file.entry.Name, file.mediumHasCopy ? timeOrSizeText_ : missingText_);
  }
  void OnFileMatches(const engine::WalkedFile& file, engine::ReportWriter& report) {
    ++files_;
    if (!content_) return;
    view_.ShowFileName(file.entry.Name);
    const std::string problem = Compare(file.source, file.destination);
    if (!problem.empty()) report.NotCopied(file.entry.Name, problem);
  }

  std::uint64_t Files() const { return files_; }
  std::uint64_t BytesRead() const { return bytes_; }

 private:
  // What keeps the two files from being the same bytes, or "".
  std::string Compare(const std::string& sourceFile, const std::string& copyFile) {
    Env* env = Env::Default();
    const std::int32_t in = env->FileOpen(sourceFile, platform::Access::Read,
                                          platform::Share::DenyWrite);
    if (in <= 0) return WithReason(sourceUnreadableText_, env->LastError());
    const std::int32_t copy = env->FileOpen(copyFile, platform::Access::Read,
                                            platform::Share::DenyWrite);
    if (copy <= 0) {
      const int error = env->LastError();
      env->FileClose(in);
      return WithReason(copyUnreadableText_, error);
    }
    char* const ours = buffer_.get();
    char* const theirs = ours + kHalfBuffer;
    std::string problem;
    for (;;) {
      const std::int32_t got = env->FileRead(in, ours, kHalfBuffer);
      if (got < 0) {
        problem = WithReason(sourceUnreadableText_, env->LastError());
        break;
      }
      const std::int32_t gotCopy = env->FileRead(copy, theirs, kHalfBuffer);
      if (gotCopy < 0) {
        problem = WithReason(copyUnreadableText_, env->LastError());
        break;
      }
      bytes_ += static_cast<std::uint64_t>(got) + static_cast<std::uint64_t>(gotCopy);
      if (got != gotCopy || std::memcmp(ours, theirs, static_cast<std::size_t>(got)) != 0) {
        problem = contentText_;
        break;
      }
      // A read stops short only at the end.
      if (got < kHalfBuffer) break;
    }
    env->FileClose(copy);
    env->FileClose(in);
    return problem;
  }

  engine::RunView& view_;
  const bool content_;
  const std::unique_ptr<char[]> buffer_;
  const std::string missingText_ = Cp932("メディアにコピーが無い");
  const std::string timeOrSizeText_ = Cp932("日付かサイズが違う");
  const std::string contentText_ = Cp932("内容が違う");
  const std::string sourceUnreadableText_ = Cp932("コピー元を読めない");
  const std::string copyUnreadableText_ = Cp932("コピーを読めない");
  std::uint64_t files_ = 0;
  std::uint64_t bytes_ = 0;
};

ExitStatus Verify(bool content) {
  const engine::RunContext context = ProgramContext();
  TerminalRun terminal(RunKind::Checks, context.env, context.backupDrive);
  engine::RunState& state = terminal.State();
  ProblemView view(state, terminal.Status());
  engine::FolderWalk walk(context, state, view);
  VerifyStep step(view, content);
  const bool ranThrough = terminal.Run([&] { walk.WalkList(step); });
  WriteText(stdout, Counted(step.Files(), "file", "files") + " checked, " +
                        Counted(step.BytesRead(), "byte", "bytes") + " read, " +
                        Counted(view.Problems(), "problem", "problems") + "\n");
  std::fflush(stdout);
  if (!ranThrough) return ExitStatus::Fatal;
  if (state.AbortFlag) {
    PrintError("verify was stopped: only the files above were checked");
    return ExitStatus::Aborted;
  }
  // The medium failed a listing: the line above says which.
  if (state.WriteFailed) {
    PrintError("verify was stopped by the medium: only the files above were checked");
    return ExitStatus::WriteFailed;
  }
  return view.Problems() == 0 ? ExitStatus::Complete : ExitStatus::SomeNotBackedUp;
}

}  // namespace

ExitStatus RunVerifyCommand(const std::vector<std::string>& args) {
  bool content = false;
  for (const std::string& arg : args) {
    if (arg != "--content" || content)
      throw UsageError("verify: unexpected argument '" + arg + "'");
    content = true;
  }
  if (!RequireStoredMedium()) return ExitStatus::NothingToDo;
  if (!LoadProgramFolderList()) {
    PrintError(ToTerminal(engine::kNoFolderListMessage));
    return ExitStatus::NothingToDo;
  }
  return Verify(content);
}

}  // namespace cli
