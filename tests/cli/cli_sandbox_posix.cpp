/*
 * Backs the sandbox on Linux with a drives.conf beside the copied executable. The constructor
 * copies the build's executable, records c: as fixed and maps e: as removable. Each Map appends
 * one entry and rewrites the whole file. Every line holds a letter, a kind word and a host folder,
 * in the order the drives were mapped.
 */
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "cli_sandbox.h"

namespace cli_test {

namespace fs = std::filesystem;

namespace {

// Unknown falls through to the throw, so a drive of unknown kind can never be written to the
// table.
const char* KindWord(platform::DriveKind kind) {
  switch (kind) {
    case platform::DriveKind::Fixed: return "fixed";
    case platform::DriveKind::Removable: return "removable";
    case platform::DriveKind::CdRom: return "cdrom";
    case platform::DriveKind::Ram: return "ram";
    case platform::DriveKind::Network: return "network";
    case platform::DriveKind::Unknown: break;
  }
  throw std::logic_error("no kind word");
}

}  // namespace

CliSandbox::CliSandbox() {
  // The copy is made before Map's first WriteDriveTable call, which puts drives.conf in the same
  // folder.
  fs::copy_file(MURAVELT_CLI_PATH, Exe());
  table_.push_back({'c', platform::DriveKind::Fixed, Host('c')});
  Map('e', platform::DriveKind::Removable);
}

std::string CliSandbox::Map(char letter, platform::DriveKind kind,
                            const std::string& hostFolder) {
  // An empty hostFolder means the sandbox's own folder for that letter. A given folder, such as
  // c:'s prog folder, lets two letters lead to the same host files.
  const std::string folder = hostFolder.empty() ? Host(letter) : hostFolder;
  testing_support::MakeHostDirs(folder);
  // Mapping a letter twice appends a second line rather than replacing the first one.
  table_.push_back({letter, kind, folder});
  WriteDriveTable();
  return folder;
}

void CliSandbox::MakeReadOnly(const std::string& hostPath) {
  // 0444 clears every write bit, the owner's included.
  if (chmod(hostPath.c_str(), 0444) != 0) throw std::runtime_error("chmod " + hostPath);
}

void CliSandbox::WriteDriveTable() const {
  std::string text;
  for (const Drive& d : table_)
    text += std::string{d.letter, ':', ' '} + KindWord(d.kind) + " " + d.hostFolder + "\n";
  testing_support::WriteHostFile(ExeFile("drives.conf"), text);
}

}  // namespace cli_test
