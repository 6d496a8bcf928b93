// Copies a UTF-8 C++ source file, replacing every non-ASCII character
// inside an ordinary string or character literal with octal escapes of its
// CP932 bytes. Compilers without an execution-charset option compile the
// copy to the bytes that gcc's -fexec-charset=CP932 gives the original.
//
// Octal, never \x: a hex escape would swallow a following hex digit. Every
// byte is escaped, so a second byte of 0x5C never stands raw.
//
// Usage: cp932_literals INPUT OUTPUT
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

class Converter {
 public:
  Converter() : cd_(iconv_open("CP932", "UTF-8")) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // CP932 bytes of one UTF-8 character; false when it has none.
  bool Convert(const std::string& utf8, std::string* out) {
    char buffer[16];
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
    out->assign(buffer, outPtr);
    return true;
  }

 private:
  iconv_t cd_;
};

bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_';
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

class Rewriter {
 public:
  Rewriter(const std::string& text, const std::string& name) : in_(text), name_(name) {}

  bool Run(std::string* out) {
    if (!converter_.ok()) return Fail("iconv has no CP932");
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '/' && Next(1) == '/') {
        CopyUntil("\n");
      } else if (c == '/' && Next(1) == '*') {
        CopyUntil("*/");
      } else if (IsIdentChar(c)) {
        if (!Token()) return false;
      } else if (c == '"' || c == '\'') {
        if (!Literal(true)) return false;
      } else {
        out_ += c;
        ++pos_;
      }
    }
    *out = std::move(out_);
    return true;
  }

 private:
  char Next(std::size_t ahead) const {
    return pos_ + ahead < in_.size() ? in_[pos_ + ahead] : '\0';
  }

  void CopyUntil(const std::string& end) {
    std::size_t stop = in_.find(end, pos_ + 2);
    stop = stop == std::string::npos ? in_.size() : stop + end.size();
    out_.append(in_, pos_, stop - pos_);
    pos_ = stop;
  }

  // An identifier or number; a literal right after a prefix keeps its bytes
  // unless the prefix is R alone (an ordinary raw string).
  bool Token() {
    const std::size_t start = pos_;
    const bool number = in_[pos_] >= '0' && in_[pos_] <= '9';
    while (pos_ < in_.size() && (IsIdentChar(in_[pos_]) || (number && in_[pos_] == '\''))) ++pos_;
    const std::string token = in_.substr(start, pos_ - start);
    out_ += token;
    if (number || pos_ >= in_.size() || (in_[pos_] != '"' && in_[pos_] != '\'')) return true;
    const bool raw = !token.empty() && token.back() == 'R' && in_[pos_] == '"';
    const std::string prefix = raw ? token.substr(0, token.size() - 1) : token;
    const bool encoded = prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
    if (raw) return RawLiteral(!encoded);
    if (encoded) return Literal(false);
    return true;  // an identifier followed by a literal, such as a macro
  }

  // "..." or '...' starting at pos_.
  bool Literal(bool convert) {
    const char quote = in_[pos_];
    out_ += quote;
    ++pos_;
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '\\') {
        out_.append(in_, pos_, 2);
        pos_ += 2;
      } else if (c == quote) {
        out_ += c;
        ++pos_;
        return true;
      } else if (c == '\n') {
        return Fail("unterminated literal");
      } else if (convert && static_cast<unsigned char>(c) >= 0x80) {
        if (!Escape()) return false;
      } else {
        out_ += c;
        ++pos_;
      }
    }
    return Fail("unterminated literal");
  }

  bool RawLiteral(bool ordinary) {
    const std::size_t open = in_.find('(', pos_);
    if (open == std::string::npos) return Fail("malformed raw string");
    const std::string end = ")" + in_.substr(pos_ + 1, open - pos_ - 1) + "\"";
    const std::size_t close = in_.find(end, open);
    if (close == std::string::npos) return Fail("unterminated raw string");
    const std::string body = in_.substr(pos_, close + end.size() - pos_);
    for (unsigned char c : body) {
      if (ordinary && c >= 0x80) return Fail("non-ASCII text in a raw string");
    }
    out_ += body;
    pos_ = close + end.size();
    return true;
  }

  bool Escape() {
    const std::size_t length = Utf8Length(static_cast<unsigned char>(in_[pos_]));
    std::string bytes;
    if (!converter_.Convert(in_.substr(pos_, length), &bytes)) {
      return Fail("a character without a CP932 form");
    }
    for (unsigned char b : bytes) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", b);
      out_ += escape;
    }
    pos_ += length;
    return true;
  }

  bool Fail(const char* what) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < pos_ && i < in_.size(); ++i) line += in_[i] == '\n';
    std::cerr << name_ << ":" << line << ": " << what << "\n";
    return false;
  }

  const std::string& in_;
  std::string name_;
  std::string out_;
  std::size_t pos_ = 0;
  Converter converter_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: cp932_literals INPUT OUTPUT\n";
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::cerr << argv[1] << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  std::ostringstream text;
  text << input.rdbuf();
  const std::string source = text.str();
  Rewriter rewriter(source, argv[1]);
  std::string result;
  if (!rewriter.Run(&result)) return 1;
  // The #line keeps diagnostics and debug information on the original file.
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output << "#line 1 \"" << argv[1] << "\"\n" << result;
  output.close();
  if (!output) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
