#include <windows.h>

#include <stdexcept>

#include "cli_sandbox.h"
#include "platform/win32/wide_text.h"

namespace cli_test {

namespace {

std::wstring Wide(const std::string& utf8) {
  std::wstring w;
  if (!platform::win32::Utf8ToWide(utf8, &w)) throw std::runtime_error("not UTF-8: " + utf8);
  return w;
}

}  // namespace

CliSandbox::CliSandbox() {
  // The build's path is a Linux one; Wine sees it on Z:.
  if (!CopyFileW(Wide(std::string("Z:") + MURAVELT_CLI_PATH).c_str(), Wide(Exe()).c_str(), TRUE))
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
  if (!SetFileAttributesW(Wide(hostPath).c_str(), FILE_ATTRIBUTE_READONLY))
    throw std::runtime_error("cannot make " + hostPath + " read-only");
}

}  // namespace cli_test
