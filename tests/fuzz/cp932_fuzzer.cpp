// The CP932 conversions in both directions, on any bytes.
#include "fuzz_check.h"
#include "platform/cp932.h"

namespace cp932 = platform::cp932;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  std::string utf8;
  std::string cp932Text;

  // As CP932: what converts comes back to one CP932 form of the same text.
  if (cp932::ToUtf8(bytes, &utf8)) {
    fuzz::Check(cp932::FromUtf8(utf8, &cp932Text), "converted CP932 converts back");
    std::string again;
    fuzz::Check(cp932::ToUtf8(cp932Text, &again) && again == utf8,
                "the text survives the way back");
    fuzz::Check(cp932::ToUtf8Lossy(bytes) == utf8, "the lossy form of valid text is exact");
  }
  // As UTF-8: what converts comes back as text of the same CP932 form. A
  // few look-alikes share a form (U+00A5 and "\\"); host names check that
  // themselves.
  if (cp932::FromUtf8(bytes, &cp932Text)) {
    std::string again;
    fuzz::Check(cp932::ToUtf8(cp932Text, &utf8) && cp932::FromUtf8(utf8, &again) &&
                    again == cp932Text,
                "UTF-8 keeps its CP932 form");
    fuzz::Check(cp932::FromUtf8Lossy(bytes) == cp932Text, "the lossy form of valid text is exact");
  }
  // The lossy forms always give valid text.
  fuzz::Check(cp932::FromUtf8(cp932::ToUtf8Lossy(bytes), &cp932Text), "lossy UTF-8 is valid");
  fuzz::Check(cp932::ToUtf8(cp932::FromUtf8Lossy(bytes), &utf8), "lossy CP932 is valid");

  const std::size_t found = cp932::LastDelimiter(bytes, "\\:");
  if (found != std::string::npos) {
    fuzz::Check(found < bytes.size() && (bytes[found] == '\\' || bytes[found] == ':'),
                "the delimiter found is one");
    bool second = false;  // the byte at found is not the second of a pair
    for (std::size_t i = 0; i < found; ++i)
      second = !second && cp932::IsLeadByte(static_cast<unsigned char>(bytes[i]));
    fuzz::Check(!second, "a second byte is never a delimiter");
  }
  return 0;
}
