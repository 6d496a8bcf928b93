/*
 * Backs the sandbox under Wine, where the drive letters are real. The constructor copies the
 * Linux-built executable through Wine's Z: view of the build path. Map asks the fixture's
 * TempDrives for a letter, either in that letter's own folder or at a given host folder, which it
 * creates first.
 */
#include <windows.h>

#include <stdexcept>

#include "cli_sandbox.h"
#include "wide_utf8.h"

namespace cli_test {

using testing_support::WideOf;

CliSandbox::CliSandbox() {
  // The build's path is a Linux one; Wine sees it on Z:.
  const std::wstring built = WideOf(std::string("Z:") + MURAVELT_CLI_PATH);
  // TRUE refuses to overwrite an existing file, so a copy already in place makes the constructor
  // throw rather than reuse it.
  if (!CopyFileW(built.c_str(), WideOf(Exe()).c_str(), TRUE))
    throw std::runtime_error("cannot copy muravelt-cli.exe");
  Map('e', platform::DriveKind::Removable);
}

std::string CliSandbox::Map(char letter, platform::DriveKind kind,
                            const std::string& hostFolder) {
  if (hostFolder.empty()) return drives_.Map(letter, kind);
  testing_support::MakeHostDirs(hostFolder);
  drives_.MapTo(letter, hostFolder, kind);
  return hostFolder;
}

void CliSandbox::MakeReadOnly(const std::string& hostPath) {
  // The call sets the attributes as given, so any other attributes the file had are dropped.
  if (!SetFileAttributesW(WideOf(hostPath).c_str(), FILE_ATTRIBUTE_READONLY))
    throw std::runtime_error("cannot make " + hostPath + " read-only");
}

}  // namespace cli_test
