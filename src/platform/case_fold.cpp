// cp932::FoldCase: a name's characters as code units of UTF-16, each to its
// upper case (upper_case.h), and back to the form a name is written in, so
// that every two names one Windows medium cannot hold apart fold alike.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/escaped_names.h"
#include "platform/upper_case.h"

namespace platform::cp932 {

namespace {

constexpr char16_t kSmallFinalSigma = 0x03C2;
constexpr char16_t kCapitalSigma = 0x03A3;

// The tables of the fold, made at its first use from the conversions of
// this system.
struct FoldTables {
  UpperCaseTable upper;
  // The CP932 code of a code unit where the form writes it so (a byte below
  // 0x100, else two); 0 where the form escapes it.
  std::vector<std::uint16_t> codeOf = std::vector<std::uint16_t>(0x10000);
  // The folded code of a double-byte code where it differs (another case,
  // or, where this system's conversion takes both, the one code of a
  // character CP932 spells two ways); kEscapeIt where the upper case is
  // escaped; 0 where the code stays.
  std::vector<std::uint16_t> foldedCode = std::vector<std::uint16_t>(0x10000);
  static constexpr std::uint16_t kEscapeIt = 1;
};

// The one code unit of UTF-8 text of one character up to U+FFFF; 0 for any
// other text.
char16_t OneCodeUnit(const std::string& utf8) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  if (utf8.size() == 1 && b(0) < 0x80) return b(0);
  if (utf8.size() == 2 && (b(0) & 0xE0) == 0xC0)
    return static_cast<char16_t>((b(0) & 0x1F) << 6 | (b(1) & 0x3F));
  if (utf8.size() == 3 && (b(0) & 0xF0) == 0xE0)
    return static_cast<char16_t>((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
  return 0;
}

std::string CodeText(std::uint16_t code) {
  std::string text;
  if (code >= 0x100) text.push_back(static_cast<char>(code >> 8));
  text.push_back(static_cast<char>(code & 0xFF));
  return text;
}

// Every code of CP932 that the form writes as it is, with its code unit.
void ReadCodes(FoldTables& t, std::vector<std::pair<std::uint16_t, char16_t>>& codes) {
  std::string utf8, back;
  const auto take = [&](std::uint16_t code) {
    const std::string text = CodeText(code);
    if (!ToUtf8(text, &utf8)) return;
    const char16_t unit = OneCodeUnit(utf8);
    if (unit == 0) return;
    codes.emplace_back(code, unit);
    // The form's own code: the one that converts back to it.
    if (unit != escaped_names::kMarkerCodePoint && !escaped_names::EscapesAscii(unit) &&
        t.codeOf[unit] == 0 && FromUtf8(utf8, &back) && back == text)
      t.codeOf[unit] = code;
  };
  for (std::uint16_t b = 0x20; b < 0x100; ++b) {
    if (!IsLeadByte(static_cast<unsigned char>(b))) take(b);
  }
  for (std::uint16_t lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (std::uint16_t trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail != 0x7F) take(static_cast<std::uint16_t>(lead << 8 | trail));
    }
  }
}

FoldTables MakeTables() {
  FoldTables t;
  FillUpperCase(t.upper);
  // exFAT's up-case table folds the final sigma with the others, where
  // NTFS's and Wine's do not: folded here too, so that no medium holds as
  // one a pair of names we kept apart.
  t.upper[kSmallFinalSigma] = kCapitalSigma;
  std::vector<std::pair<std::uint16_t, char16_t>> codes;
  ReadCodes(t, codes);
  for (const auto& [code, unit] : codes) {
    if (code < 0x100) continue;
    const char16_t upper = t.upper[unit];
    const std::uint16_t folded = t.codeOf[upper];
    if (folded == 0) {
      if (upper != unit) t.foldedCode[code] = FoldTables::kEscapeIt;
    } else if (folded != code) {
      t.foldedCode[code] = folded;
    }
  }
  return t;
}

const FoldTables& Tables() {
  static const FoldTables tables = MakeTables();
  return tables;
}

// Appends the form of code unit c: its CP932 code, else its escape.
void AppendUnit(const FoldTables& t, char16_t c, std::string* out) {
  if (const std::uint16_t code = t.codeOf[c]) {
    out->append(CodeText(code));
  } else {
    escaped_names::AppendCodePoint(*out, c);
  }
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string out;
  FoldCaseInto(text, &out);
  return out;
}

void FoldCaseInto(std::string_view text, std::string* out) {
  out->clear();
  const FoldTables* t = nullptr;  // looked up at the first character that needs it
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!IsLeadByte(c) || i + 1 == text.size()) {
      out->push_back(AsciiUpper(text[i]));
      ++i;
      continue;
    }
    if (t == nullptr) t = &Tables();
    const auto code = static_cast<std::uint16_t>(c << 8 | static_cast<unsigned char>(text[i + 1]));
    escaped_names::Escape escape;
    if (text.substr(i, escaped_names::kMarker.size()) == escaped_names::kMarker &&
        escaped_names::ReadEscape(text.substr(i), &escape)) {
      // Beyond U+FFFF a character is two code units, which no table folds;
      // a byte is no character.
      if (!escape.byte && escape.value <= 0xFFFF) {
        AppendUnit(*t, t->upper[escape.value], out);
      } else {
        out->append(AsciiUpper(text.substr(i, escape.length)));
      }
      i += escape.length;
      continue;
    }
    const std::uint16_t folded = t->foldedCode[code];
    if (folded == FoldTables::kEscapeIt) {
      std::string utf8;
      ToUtf8(text.substr(i, 2), &utf8);
      AppendUnit(*t, t->upper[OneCodeUnit(utf8)], out);
    } else {
      out->append(CodeText(folded != 0 ? folded : code));
    }
    i += 2;
  }
}

}  // namespace platform::cp932
