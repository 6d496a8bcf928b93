/*
 * Checks a drive argument and gives it back in lower case. It must be exactly an ASCII letter and
 * a colon, and the Env must report a drive of that letter; otherwise it throws UsageError naming
 * the command.
 */
#include "cli/drive_argument.h"

#include <cctype>

#include "cli/usage_error.h"

namespace cli {

std::string DriveArgument(const std::string& command, const std::string& arg,
                          platform::Env& env) {
  // The < 0x80 test keeps isalpha, whose answer depends on the locale, from taking a byte of
  // another code page for a letter.
  const bool shaped = arg.size() == 2 && arg[1] == ':' &&
                      std::isalpha(static_cast<unsigned char>(arg[0])) &&
                      static_cast<unsigned char>(arg[0]) < 0x80;
  if (!shaped)
    throw UsageError(command + ": '" + arg + "' is not a drive letter with its colon, such as e:");
  // "E:" and "e:" both give letter 'e', so the result is "e:" in either case.
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[0])));
  if (env.KindOfDrive(letter) == platform::DriveKind::Unknown)
    throw UsageError(command + ": there is no drive '" + arg +
                     "' (muravelt-cli drives lists them)");
  return std::string{letter, ':'};
}

}  // namespace cli
