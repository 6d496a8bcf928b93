/*
 * Prints the reports that runs have logged. It reads the older log and then the current one from
 * the program's folder, and splits their lines into one block for each report. With --medium it
 * keeps only the blocks whose comment line matches; with --last it prints only the final N blocks.
 * Lines stay in CP932 until ToTerminal when they are printed, and read errors surface through
 * CheckInOutResult.
 */
#include "cli/log_command.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "cli/usage_error.h"
#include "engine/run_log.h"
#include "FileSub/FileSub.h"
#include "platform/cp932.h"
#include "platform/drive_path.h"
#include "platform/errors.h"
#include "platform/text_file.h"

namespace cli {

namespace {

using Block = std::vector<std::string>;  // CP932 lines of one run's report

struct LogFilter {
  std::optional<std::size_t> last;
  std::optional<std::string> comment;  // CP932
};

// Takes only a whole positive number: "3" gives 3, while "3x", "0", "-1" and numbers beyond long
// long throw the usage error.
std::size_t CountArgument(const std::string& arg) {
  std::size_t used = 0;
  long long count = 0;
  try {
    count = std::stoll(arg, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != arg.size() || count < 1)
    throw UsageError("log: --last wants a count of reports, not '" + arg + "'");
  return static_cast<std::size_t>(count);
}

LogFilter ParseFilter(const Args& args) {
  LogFilter filter;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "--last" || arg == "--medium";
    // Each option may be given once: a second --last, a second --medium or any other word is an
    // unexpected argument.
    if (!takesValue || (arg == "--last" ? filter.last.has_value() : filter.comment.has_value()))
      throw UsageError("log: unexpected argument '" + arg + "'");
    // An option given as the last argument has no value to take.
    if (i + 1 == args.size()) throw UsageError("log: " + arg + " wants a value");
    const std::string& value = args[++i];
    if (arg == "--last") {
      filter.last = CountArgument(value);
    } else {
      filter.comment = ArgumentToCp932(value, "COMMENT");
    }
  }
  return filter;
}

// A report begins with an empty line and its header; what a log holds
// before its first header is a block of its own.
std::vector<Block> ReadBlocks(const std::string& name) {
  static const std::string kHeader = "***  Muravelt  ";
  platform::TextFile file;
  file.Assign(name);
  platform::CheckInOutResult(file.Reset());
  std::vector<std::string> lines;
  std::string line;
  for (bool atEnd = false;;) {
    platform::CheckInOutResult(file.Eof(&atEnd));
    if (atEnd) break;
    platform::CheckInOutResult(file.ReadLn(&line));
    lines.push_back(line);
  }
  file.Close();

  // Starts with one block for lines before any header; the block is dropped if it stays empty.
  std::vector<Block> blocks(1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool opens = i + 1 < lines.size() && lines[i].empty() &&
                       lines[i + 1].starts_with(kHeader);
    // A block opens at an empty line followed by a header, or at a header without an empty line
    // before it; a header right after an empty line stays in the block that the empty line opened.
    // Example: "x", "", header, "y" gives {"x"} and {"", header, "y"}.
    if (opens || (lines[i].starts_with(kHeader) && (i == 0 || !lines[i - 1].empty())))
      blocks.emplace_back();
    blocks.back().push_back(lines[i]);
  }
  if (blocks.front().empty()) blocks.erase(blocks.begin());
  return blocks;
}

// The comment of the medium the block's run was on, if it names one.
std::optional<std::string> CommentOf(const Block& block) {
  // The prefix is converted to CP932 to match the log's CP932 lines; the first matching line gives
  // the block's comment.
  static const std::string kCommentLine = platform::cp932::FromUtf8Lossy("コメント： ");
  for (const std::string& line : block)
    if (line.starts_with(kCommentLine)) return line.substr(kCommentLine.size());
  return std::nullopt;
}

// "" when no report names a comment.
std::string CommentsNamed(const std::vector<Block>& blocks) {
  std::vector<std::string> seen;
  std::string text;
  for (const Block& block : blocks) {
    const std::optional<std::string> comment = CommentOf(block);
    // Each comment is named once, in the order it first appears.
    if (!comment || std::find(seen.begin(), seen.end(), *comment) != seen.end()) continue;
    seen.push_back(*comment);
    text += (text.empty() ? "" : ", ") + ("'" + ToTerminal(*comment) + "'");
  }
  return text;
}

}  // namespace

ExitStatus RunLogCommand(const Args& args, SystemEnv& env) {
  const LogFilter filter = ParseFilter(args);
  const std::string folder = filesub::ExeFolder();
  const std::string name = platform::drive_path::Join(folder, "Muravelt.log");
  // The older reports first; either file may be missing (a kill right after
  // the log became the older one leaves no log).
  std::vector<Block> blocks;
  bool logged = false;
  for (const std::string& file :
       {platform::drive_path::Join(folder, engine::kOlderRunLogName), name}) {
    // A missing file is passed over; logged records that at least one file was read.
    if (!env.FileExists(file)) continue;
    logged = true;
    std::vector<Block> read = ReadBlocks(file);
    blocks.insert(blocks.end(), std::make_move_iterator(read.begin()),
                  std::make_move_iterator(read.end()));
  }
  if (!logged) {
    PrintError("no run has been logged yet: there is no " + ToTerminal(name));
    return ExitStatus::NothingToDo;
  }
  if (filter.comment) {
    const std::string named = CommentsNamed(blocks);
    // This compares optionals, so a block with no comment line never matches, because
    // filter.comment has a value here.
    std::erase_if(blocks, [&](const Block& block) { return CommentOf(block) != filter.comment; });
    if (blocks.empty()) {
      PrintError("no report in " + ToTerminal(name) + " is of a medium with the comment '" +
                 ToTerminal(*filter.comment) + "'" +
                 (named.empty() ? "" : "; the comments there: " + named));
      return ExitStatus::NothingToDo;
    }
  }
  // Keeps the last N blocks: with 5 blocks and --last 2, printing starts at index 3; a count of 5
  // or more prints them all.
  const std::size_t first =
      filter.last && *filter.last < blocks.size() ? blocks.size() - *filter.last : 0;
  for (std::size_t i = first; i < blocks.size(); ++i) {
    // Each report is gathered into one string and written with a single call.
    std::string text;
    for (const std::string& line : blocks[i]) text += ToTerminal(line) + "\n";
    WriteText(stdout, text);
  }
  return ExitStatus::Complete;
}

}  // namespace cli
