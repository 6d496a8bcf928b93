/*
 * Gives detected volumes their drive letters. LetterMemory holds one letter per identity, read
 * from and written to the letter file in an escaped text form. GiveLetters hands out d: to z: in
 * three passes: first to volumes mounted before, then remembered letters, then the lowest free
 * letter. Only letters that go to volumes never seen before are recorded.
 */
#include "platform/posix/drive_letters.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace platform::posix {

namespace {

// Printable ASCII other than space and backslash stays as it is. Anything else becomes a
// three-digit octal escape, e.g. a space becomes \040 and a backslash \134. So an identity never
// splits its line, and Unescaped can read it back.
std::string Escaped(const std::string& identity) {
  std::string out;
  for (unsigned char c : identity) {
    if (c > ' ' && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out;
}

bool Unescaped(std::string_view text, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out->push_back(text[i]);
      continue;
    }
    // An escape needs three more bytes, all octal digits. Values above 0xFF such as \400 are
    // rejected, and so is an empty identity.
    if (i + 3 >= text.size()) return false;
    unsigned value = 0;
    for (std::size_t k = 1; k <= 3; ++k) {
      const char d = text[i + k];
      if (d < '0' || d > '7') return false;
      value = value * 8 + static_cast<unsigned>(d - '0');
    }
    if (value > 0xFF) return false;
    out->push_back(static_cast<char>(value));
    i += 3;
  }
  return !out->empty();
}

}  // namespace

void LetterMemory::Read(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string identity;
    // Skips the header line, letters outside d..z and lines without an identity. For a repeated
    // identity, Remember keeps the first line's letter.
    if (line.size() < 4 || line[0] < 'd' || line[0] > 'z' || line[1] != ':' || line[2] != ' ' ||
        !Unescaped(line.substr(3), &identity))
      continue;
    Remember(identity, line[0]);
  }
}

std::string LetterMemory::Text() const {
  std::string text = "# The drive letter of each volume seen, given again at its next insertion.\n";
  for (const auto& [identity, letter] : letters_)
    text += std::string{letter, ':', ' '} + Escaped(identity) + "\n";
  return text;
}

char LetterMemory::LetterOf(const std::string& identity) const {
  for (const auto& [known, letter] : letters_) {
    if (known == identity) return letter;
  }
  return 0;
}

bool LetterMemory::Remember(const std::string& identity, char letter) {
  if (LetterOf(identity) != 0) return false;
  letters_.emplace_back(identity, letter);
  return true;
}

std::vector<LetteredVolume> GiveLetters(const std::vector<Volume>& volumes,
                                        const std::vector<LetteredVolume>& present,
                                        LetterMemory& memory) {
  std::array<bool, 26> taken{};
  taken['c' - 'a'] = true;
  std::vector<char> letters(volumes.size(), 0);
  const auto give = [&](std::size_t i, char letter) {
    // Also rejects 0, the LetterOf answer for an unknown volume, so each pass may offer any
    // letter.
    if (letter < 'd' || letter > 'z' || taken[static_cast<std::size_t>(letter - 'a')]) return false;
    taken[static_cast<std::size_t>(letter - 'a')] = true;
    letters[i] = letter;
    return true;
  };
  const auto alreadyGiven = [&](std::size_t i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (volumes[k].identity == volumes[i].identity) return true;
    }
    return false;
  };
  // Mounted still: the letter stays. Mounted twice: the first mount has it.
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    // A later mount of an identity already handled gets no letter and is left out of the result.
    if (alreadyGiven(i)) continue;
    for (const LetteredVolume& p : present) {
      if (p.volume.identity == volumes[i].identity && give(i, p.letter)) break;
    }
  }
  // Inserted: its own letter when free...
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    if (letters[i] == 0 && !alreadyGiven(i)) give(i, memory.LetterOf(volumes[i].identity));
  }
  // ... else the lowest free one.
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    if (letters[i] != 0 || alreadyGiven(i)) continue;
    for (char l = 'd'; l <= 'z'; ++l) {
      if (give(i, l)) break;
    }
    // Remember ignores known identities, so a remembered volume whose letter was taken keeps its
    // old letter in memory. E.g. if A and B are both remembered as e:, A gets e: in pass two and B
    // gets d: here, while memory still says e: for B.
    if (letters[i] != 0) memory.Remember(volumes[i].identity, letters[i]);
  }
  std::vector<LetteredVolume> out;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    if (letters[i] != 0) out.push_back({letters[i], volumes[i]});
  }
  std::sort(out.begin(), out.end(),
            [](const LetteredVolume& a, const LetteredVolume& b) { return a.letter < b.letter; });
  return out;
}

}  // namespace platform::posix
