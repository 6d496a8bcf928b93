// Conversions through the C library's iconv tables (glibc's CP932).
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace platform::cp932 {

namespace {

// One cached conversion descriptor per direction and thread. CP932 has no
// shift state, but the descriptor is reset before every use anyway.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts in; on an invalid or unconvertible sequence, when replace is
  // false fails, else emits '?' and skips skipOnError(rest) bytes.
  bool Run(std::string_view in, std::string* out, bool replace,
           std::size_t (*skipOnError)(std::string_view rest)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out->clear();
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[512];
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out->append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG) continue;
        if (!replace) return false;
        // EILSEQ or EINVAL (truncated sequence at the end).
        out->push_back('?');
        std::size_t skip = skipOnError(std::string_view(src, srcLeft));
        if (skip == 0 || skip > srcLeft) skip = srcLeft;
        src += skip;
        srcLeft -= skip;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      } else if (r > 0 && !replace) {
        // Irreversible conversions are not expected without //TRANSLIT,
        // but never accept one silently.
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
};

std::size_t SkipCp932(std::string_view rest) {
  if (rest.size() >= 2 && IsLeadByte(static_cast<unsigned char>(rest[0]))) {
    unsigned char t = static_cast<unsigned char>(rest[1]);
    if (t >= 0x40 && t != 0x7F && t <= 0xFC) return 2;
  }
  return 1;
}

std::size_t SkipUtf8(std::string_view rest) {
  std::size_t n = 1;
  while (n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80 && n < 4) ++n;
  return n;
}

Converter& ToUtf8Converter() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}

Converter& FromUtf8Converter() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

}  // namespace

bool ToUtf8(std::string_view cp932, std::string* out) {
  if (IsAscii(cp932)) {
    out->assign(cp932);
    return true;
  }
  return ToUtf8Converter().Run(cp932, out, false, SkipCp932);
}

bool FromUtf8(std::string_view utf8, std::string* out) {
  if (IsAscii(utf8)) {
    out->assign(utf8);
    return true;
  }
  return FromUtf8Converter().Run(utf8, out, false, SkipUtf8);
}

std::string ToUtf8Lossy(std::string_view cp932) {
  std::string out;
  if (IsAscii(cp932)) {
    out.assign(cp932);
  } else if (!ToUtf8Converter().Run(cp932, &out, true, SkipCp932)) {
    out.clear();
    for (unsigned char c : cp932) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return out;
}

std::string FromUtf8Lossy(std::string_view utf8) {
  std::string out;
  if (IsAscii(utf8)) {
    out.assign(utf8);
  } else if (!FromUtf8Converter().Run(utf8, &out, true, SkipUtf8)) {
    out.clear();
    for (unsigned char c : utf8) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return out;
}

}  // namespace platform::cp932
