// The CP932 forms of Linux host names, on any bytes: each name's form
// gives it back, and text that stands for a name is that name's form (up
// to case), so that no two names share a form.
#include <string_view>

#include "fuzz_check.h"
#include "platform/cp932.h"
#include "platform/posix/host_names.h"

namespace cp932 = platform::cp932;
using platform::posix::Cp932ToHostName;
using platform::posix::HostNameToCp932;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  std::string form, host, utf8;

  // As a host name, which holds no "/" and no NUL.
  if (bytes.find_first_of(std::string_view("/\0", 2)) == std::string::npos) {
    HostNameToCp932(bytes, &form);
    fuzz::Check(cp932::ToUtf8(form, &utf8), "a form is CP932");
    fuzz::Check(cp932::LastDelimiter(form, "\\/:*?\"<>|") == std::string::npos,
                "a form holds nothing a Windows name may not");
    fuzz::Check(Cp932ToHostName(form, &host) && host == bytes, "a form gives its name back");
  }

  // As CP932 text. A character of a few spells two ways (the NEC and IBM
  // codes), which the form writes one way: only the text that spells
  // every character as the form does must be the form itself.
  if (Cp932ToHostName(bytes, &host)) {
    HostNameToCp932(host, &form);
    std::string spelt;
    if (cp932::ToUtf8(bytes, &utf8) && cp932::FromUtf8(utf8, &spelt) && spelt == bytes)
      fuzz::Check(cp932::FoldCase(form) == cp932::FoldCase(bytes),
                  "text that stands for a name is its form");
  }
  return 0;
}
