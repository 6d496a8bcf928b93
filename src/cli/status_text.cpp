#include "cli/status_text.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "cli/byte_text.h"

namespace cli {

namespace {

// A shortened name shows it was shortened.
constexpr std::string_view kCut = "...";
// Below this a shortened name says too little: it is left out.
constexpr int kShortestName = 8;

// Length of the UTF-8 sequence that begins with lead.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;  // a stray continuation byte
}

int CharacterColumns(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (lead < 0x80) return lead < 0x20 || lead == 0x7F ? 0 : 1;
  // Half-width katakana (U+FF61..U+FF9F: EF BD A1 .. EF BE 9F) are narrow.
  if (character.size() == 3 && lead == 0xEF) {
    const auto second = static_cast<unsigned char>(character[1]);
    const auto third = static_cast<unsigned char>(character[2]);
    if ((second == 0xBD && third >= 0xA1) || (second == 0xBE && third <= 0x9F)) return 1;
  }
  return 2;
}

std::vector<std::string_view> Characters(std::string_view utf8) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n =
        std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

// The head of utf8 that takes at most columns.
std::string Head(std::string_view utf8, int columns) {
  std::string out;
  int used = 0;
  for (const std::string_view c : Characters(utf8)) {
    used += CharacterColumns(c);
    if (used > columns) break;
    out += c;
  }
  return out;
}

// utf8 in at most columns: its end after kCut, since the end of a path
// or a name says the most.
std::string KeepEnd(std::string_view utf8, int columns) {
  if (DisplayColumns(utf8) <= columns) return std::string(utf8);
  const std::vector<std::string_view> chars = Characters(utf8);
  int used = static_cast<int>(kCut.size());
  std::size_t first = chars.size();
  while (first > 0 && used + CharacterColumns(chars[first - 1]) <= columns)
    used += CharacterColumns(chars[--first]);
  std::string out(kCut);
  for (std::size_t i = first; i < chars.size(); ++i) out += chars[i];
  return out;
}

std::string TimeLeftText(double seconds) {
  if (seconds < 60) return "about " + std::to_string(static_cast<int>(seconds) + 1) + " s left";
  return "about " + std::to_string(static_cast<int>(seconds / 60) + 1) + " min left";
}

const char* BackgroundOf(engine::GaugeColour colour) {
  switch (colour) {
    case engine::GaugeColour::Blue: return "\x1b[44m";
    case engine::GaugeColour::Yellow: return "\x1b[43m";
    case engine::GaugeColour::Red: return "\x1b[41m";
  }
  return "";
}

std::string GaugeText(const StatusFacts& facts) {
  const int filled = std::clamp(facts.barFilled, 0, kGaugeCells);
  std::string text = "[";
  text += BackgroundOf(facts.barColour);
  text.append(static_cast<std::size_t>(filled), ' ');
  text += "\x1b[0m";
  text.append(static_cast<std::size_t>(kGaugeCells - filled), ' ');
  return text + "] ";
}
constexpr int kGaugeColumns = kGaugeCells + 3;

// The parts between the gauge and the names, each of them left out or not.
struct Figures {
  bool bytes = true;
  bool rate = true;
  bool timeLeft = true;
};

std::string FiguresText(const StatusFacts& facts, const Figures& shown) {
  const RunTally& tally = facts.tally;
  std::string text = GroupedNumber(tally.filesHandled);
  if (facts.expectedFiles && tally.filesHandled <= *facts.expectedFiles)
    text += " of " + GroupedNumber(*facts.expectedFiles);
  text += " files, " + GroupedNumber(tally.filesCopied) + " copied";
  if (shown.bytes) text += " (" + ByteCountText(tally.bytesCopied) + ")";
  if (shown.rate && facts.bytesPerSecond) text += ", " + ByteCountText(*facts.bytesPerSecond) + "/s";
  if (shown.timeLeft && facts.secondsLeft) text += ", " + TimeLeftText(*facts.secondsLeft);
  if (tally.notBackedUp > 0) text += ", " + GroupedNumber(tally.notBackedUp) + " ×";
  return text;
}

// "  folder  file" in at most columns, or "".
std::string NamesText(const StatusFacts& facts, int columns) {
  const std::string& folder = facts.sourceUtf8;
  const std::string& file = facts.fileUtf8;
  if (file.empty()) {
    const int forFolder = columns - 2;
    return forFolder >= std::min(DisplayColumns(folder), kShortestName)
               ? "  " + KeepEnd(folder, forFolder)
               : "";
  }
  const int folderWidth = DisplayColumns(folder);
  const int fileWidth = DisplayColumns(file);
  // Both, the folder cut first, then the file.
  const int forFolder = columns - 4 - fileWidth;
  if (forFolder >= std::min(folderWidth, kShortestName))
    return "  " + KeepEnd(folder, forFolder) + "  " + file;
  const int folderShown = std::min(folderWidth, kShortestName);
  const int forFile = columns - 4 - folderShown;
  if (forFile >= std::min(fileWidth, kShortestName))
    return "  " + KeepEnd(folder, folderShown) + "  " + KeepEnd(file, forFile);
  // The file alone.
  if (columns - 2 >= std::min(fileWidth, kShortestName)) return "  " + KeepEnd(file, columns - 2);
  return "";
}

}  // namespace

int DisplayColumns(std::string_view utf8) {
  int columns = 0;
  for (const std::string_view c : Characters(utf8)) columns += CharacterColumns(c);
  return columns;
}

std::string StatusLineText(const StatusFacts& facts, int columns) {
  const int room = std::max(columns - 1, 1);
  // The first of these that fits, the names in what room is left.
  struct Step {
    bool gauge;
    Figures shown;
  };
  static constexpr Step kSteps[] = {{true, {true, true, true}},
                                    {false, {true, true, true}},
                                    {false, {true, false, true}},
                                    {false, {false, false, true}},
                                    {false, {false, false, false}}};
  std::string figures;
  for (const Step& step : kSteps) {
    figures = FiguresText(facts, step.shown);
    const int used = (step.gauge ? kGaugeColumns : 0) + DisplayColumns(figures);
    if (used <= room)
      return (step.gauge ? GaugeText(facts) : "") + figures + NamesText(facts, room - used);
  }
  return Head(figures, room);
}

}  // namespace cli
