#include "cli/folder_argument.h"

#include <cctype>
#include <optional>

#include "cli/terminal_text.h"
#include "cli/usage_error.h"

namespace cli {

namespace {

bool StartsWithDriveLetter(const std::string& text) {
  return text.size() >= 2 && text[1] == ':' &&
         static_cast<unsigned char>(text[0]) < 0x80 &&
         std::isalpha(static_cast<unsigned char>(text[0]));
}

std::string HostToDrivePath(const std::string& utf8, const std::string& what,
                            SystemEnv& env) {
  const std::string host = env.AbsoluteHostPath(utf8);
  // Any name has a drive path, in its CP932 form; a control character in
  // an argument is taken for a slip.
  RefuseControlCharacters(host, what);
  const std::optional<std::string> drivePath = env.ToDrivePath(host);
  if (!drivePath)
    throw UsageError(what + " '" + host +
                     "' is on no drive of the drive table (muravelt-cli "
                     "drives lists them)");
  return *drivePath;
}

}  // namespace

std::string ArgumentToDrivePath(const std::string& utf8, const std::string& what,
                                SystemEnv& env) {
  // On Windows a drive path is a host path too, which may be typed with "/".
  if (!StartsWithDriveLetter(utf8) || env.IsFullHostPath(utf8))
    return HostToDrivePath(utf8, what, env);
  if (utf8.size() < 3 || utf8[2] != '\\')
    throw UsageError(what + " '" + utf8 +
                     "' is not a full drive path, such as C:\\Photos");
  return ArgumentToCp932(utf8, what);
}

std::string FolderArgumentToDrivePath(const std::string& utf8,
                                      const std::string& what, SystemEnv& env) {
  const std::string drivePath = ArgumentToDrivePath(utf8, what, env);
  if (!env.DirectoryExists(drivePath))
    throw UsageError(what + " '" + utf8 + "' is not a folder");
  return drivePath;
}

}  // namespace cli
