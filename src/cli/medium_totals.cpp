/*
 * Keeps each medium's file and byte totals in a text file beside the program, one line per
 * comment, so that later runs can estimate their progress. LoadMediumTotals first removes a
 * leftover of an unfinished save, then returns the totals on the first line whose comment matches.
 * StoreMediumTotals takes an edit lock and rereads the file. It then drops every unreadable line
 * and any line with the same comment, appends the new line and saves. A failed lock or save is
 * passed over.
 */
#include "cli/medium_totals.h"

#include <cinttypes>
#include <cstdio>

#include "FileSub/FileSub.h"
#include "platform/drive_path.h"
#include "platform/edit_lock.h"
#include "platform/env.h"
#include "platform/errors.h"
#include "platform/string_list.h"

namespace cli {

namespace {

std::string FileName() {
  return platform::drive_path::Join(filesub::ExeFolder(), "muravelt-cli.totals");
}

// A line: files, bytes and the comment, which may hold blanks, last.
bool ParseLine(const std::string& line, MediumTotals* totals, std::string* comment) {
  // %n stores how many characters the numbers and the blanks after them took, and sscanf does not
  // count it in its result, so 2 means both numbers were read; for "120 4096 Photos disk", used is
  // 9 and the comment is "Photos disk".
  int used = 0;
  if (std::sscanf(line.c_str(), "%" SCNu64 " %" SCNu64 " %n", &totals->files, &totals->bytes,
                  &used) != 2)
    return false;
  *comment = line.substr(static_cast<std::size_t>(used));
  return true;
}

platform::StringList LoadLines() {
  platform::StringList lines;
  const std::string name = FileName();
  // A missing file means no totals, and an unreadable one is handled the same way, so an estimate
  // never makes a run fail.
  if (!platform::Env::Default()->FileExists(name)) return lines;
  try {
    lines.LoadFromFile(name);
  } catch (const platform::PlatformError&) {
    lines.Clear();
  }
  return lines;
}

}  // namespace

std::optional<MediumTotals> LoadMediumTotals(const std::string& comment) {
  platform::StringList::RemoveUnfinishedSave(FileName());
  const platform::StringList lines = LoadLines();
  MediumTotals totals;
  std::string found;
  for (const std::string& line : lines.Lines())
    if (ParseLine(line, &totals, &found) && found == comment) return totals;
  return std::nullopt;
}

void StoreMediumTotals(const std::string& comment, const MediumTotals& totals) {
  // Two runs' stores take turns, and a leftover of a broken one is
  // removed (LoadMediumTotals) only between them.
  std::optional<platform::EditLock> lock;
  try {
    lock.emplace(FileName());
  } catch (const platform::PlatformError&) {
    return;
  }
  platform::StringList lines = LoadLines();
  MediumTotals old;
  std::string found;
  // Walks from the end so that Delete does not shift lines still to be visited; this leaves at
  // most one line for each comment.
  for (int i = lines.Count() - 1; i >= 0; --i)
    if (!ParseLine(lines.Get(i), &old, &found) || found == comment) lines.Delete(i);
  // Two 20-digit numbers, two blanks and the terminator need 43 bytes, so any pair of values fits.
  char numbers[48];
  std::snprintf(numbers, sizeof numbers, "%" PRIu64 " %" PRIu64 " ", totals.files, totals.bytes);
  lines.Add(numbers + comment);
  try {
    lines.SaveToFile(FileName());
  } catch (const platform::PlatformError&) {
  }
}

}  // namespace cli
