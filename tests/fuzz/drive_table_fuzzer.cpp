// drives.conf text as a user may write it.
#include <set>

#include "fuzz_check.h"
#include "platform/errors.h"
#include "platform/posix_env.h"

// Feeds the input as the text of drives.conf: either the parse throws a PlatformError that must
// name the file, or each returned mapping must keep the rules checked in the loop below.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<platform::DriveMapping> table;
  try {
    table = platform::ParseDriveTable(fuzz::Bytes(data, size), "drives.conf");
  } catch (const platform::PlatformError& error) {
    fuzz::Check(std::string(error.what()).find("drives.conf") != std::string::npos,
                "a malformed table is reported with its file name");
    return 0;
  }
  std::set<char> letters;
  for (const platform::DriveMapping& drive : table) {
    fuzz::Check(drive.letter >= 'a' && drive.letter <= 'z', "a drive letter is a..z");
    // std::set::insert sets .second to false when the letter is already in the set, so a second
    // mapping of the same letter breaks the property.
    fuzz::Check(letters.insert(drive.letter).second, "a letter is mapped once");
    fuzz::Check(!drive.hostFolder.empty() && drive.hostFolder.front() == '/',
                "a host folder is absolute");
    // A lone "/" is the only folder allowed to end in "/", since stripping it would leave nothing.
    fuzz::Check(drive.hostFolder == "/" || drive.hostFolder.back() != '/',
                "a host folder has no trailing /");
  }
  return 0;
}
