// drives.conf, the drive table a user writes (its grammar is in
// src/platform/README.md).
#include <sys/stat.h>

#include <algorithm>
#include <string_view>

#include "platform/cp932.h"
#include "platform/errors.h"
#include "platform/posix/error_state.h"
#include "platform/posix/posix_env.h"
#include "platform/posix/whole_files.h"

namespace platform {

using posix::ReadWholeFile;

namespace {

// Every whitespace but '\n' counts as a blank, since the parser has already split the text into
// lines on '\n'.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Kind words match in any letter case, so "CDROM" and "cdrom" are the same kind.
bool ParseKind(std::string_view word, DriveKind* kind) {
  std::string w = cp932::AsciiLower(word);
  if (w == "fixed") *kind = DriveKind::Fixed;
  else if (w == "removable") *kind = DriveKind::Removable;
  else if (w == "cdrom") *kind = DriveKind::CdRom;
  else if (w == "ram") *kind = DriveKind::Ram;
  else if (w == "network") *kind = DriveKind::Network;
  else return false;
  return true;
}

// Drops trailing "/" except for "/" itself.
std::string CleanFolder(std::string_view folder) {
  std::string out(folder);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// Line numbers count from 1, and the file name is converted from UTF-8 to CP932 for the message.
[[noreturn]] void Malformed(const std::string& fileName, int lineNo, const char* reason) {
  throw PlatformError("ドライブ表 " + cp932::FromUtf8Lossy(fileName) + " の " +
                      std::to_string(lineNo) + " 行目が正しくありません (" + reason + ")");
}

// The errno value goes through WindowsCodeOf, so the message carries the text of the Windows
// error.
[[noreturn]] void CannotRead(const std::string& table, int e) {
  throw PlatformError("ドライブ表 " + cp932::FromUtf8Lossy(table) + " を読めません (" +
                      SystemErrorText(posix::WindowsCodeOf(e)) + ")");
}

}  // namespace

std::vector<DriveMapping> ParseDriveTable(const std::string& text,
                                          const std::string& fileName) {
  std::vector<DriveMapping> drives;
  std::size_t pos = 0;
  int lineNo = 0;
  // The "<=" lets a last line without '\n' be parsed. Each pass breaks once its line reached the
  // end of text, so a text ending in '\n' stops on the empty line after it.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    ++lineNo;
    pos = end + 1;
    // "#" at the start of a line or after a blank starts a comment.
    for (std::size_t i = 0; i < line.size(); ++i) {
      // A '#' inside a word stays, so a folder such as "/mnt/a#b" is kept whole.
      if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) {
        line = line.substr(0, i);
        break;
      }
    }
    line = Trim(line);
    if (line.empty()) {
      if (end == text.size()) break;
      continue;
    }
    // The letter with its colon.
    if (line.size() < 2 || line[1] != ':' ||
        !((line[0] >= 'a' && line[0] <= 'z') || (line[0] >= 'A' && line[0] <= 'Z')) ||
        (line.size() > 2 && !IsBlank(line[2]))) {
      // A third character must be a blank when there is one, so "c:fixed" is refused.
      Malformed(fileName, lineNo, "ドライブ名は a: から z: です");
    }
    // The letter is lower-cased here, so "C:" and "c:" count as the same drive in the duplicate
    // check below.
    char letter = static_cast<char>(line[0] | 0x20);
    line = Trim(line.substr(2));
    std::size_t kindEnd = 0;
    while (kindEnd < line.size() && !IsBlank(line[kindEnd])) ++kindEnd;
    if (kindEnd == 0) Malformed(fileName, lineNo, "種類がありません");
    DriveKind kind;
    if (!ParseKind(line.substr(0, kindEnd), &kind))
      Malformed(fileName, lineNo, "種類は fixed, removable, cdrom, ram, network のどれかです");
    // The folder is the rest of the line after the kind, trimmed, and it may hold inner blanks:
    // "C: fixed /mnt/my disk/ # x" gives {'c', Fixed, "/mnt/my disk"}.
    std::string_view folder = Trim(line.substr(kindEnd));
    if (folder.empty()) Malformed(fileName, lineNo, "フォルダがありません");
    if (folder.front() != '/') Malformed(fileName, lineNo, "フォルダは / で始まる絶対パスです");
    for (const auto& d : drives) {
      if (d.letter == letter) Malformed(fileName, lineNo, "同じドライブが二度あります");
    }
    drives.push_back({letter, kind, CleanFolder(folder)});
    if (end == text.size()) break;
  }
  // The table comes back sorted by letter, whatever order the file lists the drives in.
  std::sort(drives.begin(), drives.end(),
            [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
  return drives;
}

std::optional<std::vector<DriveMapping>> LoadDriveTable(
    const std::vector<std::string>& tableFiles) {
  std::string text;
  struct stat st;
  for (const std::string& conf : tableFiles) {
    // Only a table that is not there sends the look on: one that cannot be
    // looked at is no reason to take another, nor the detected drives.
    if (::stat(conf.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) continue;
      CannotRead(conf, errno);
    }
    // A path that exists but is no regular file, such as a folder, is passed over like a missing
    // one.
    if (!S_ISREG(st.st_mode)) continue;
    if (!ReadWholeFile(conf, &text)) CannotRead(conf, errno);
    // Only the first table found is read; its format errors throw rather than falling through to
    // the next file.
    return ParseDriveTable(text, conf);
  }
  // Reached when every listed file is missing or no regular file, and also for an empty list.
  return std::nullopt;
}

}  // namespace platform
