#include "cli_sandbox.h"

#include <filesystem>
#include <stdexcept>

#include "text_forms.h"

namespace cli_test {

namespace fs = std::filesystem;

namespace {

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
  fs::copy_file(MURAVELT_CLI_PATH, Exe());
  table_.push_back({'c', platform::DriveKind::Fixed, Host('c')});
  Map('e', platform::DriveKind::Removable);
}

std::string CliSandbox::Map(char letter, platform::DriveKind kind,
                            const std::string& hostFolder) {
  const std::string folder = hostFolder.empty() ? Host(letter) : hostFolder;
  testing_support::MakeHostDirs(folder);
  table_.push_back({letter, kind, folder});
  WriteDriveTable();
  return folder;
}

ProcessResult CliSandbox::Run(const std::vector<std::string>& args,
                              const ProcessOptions& options) const {
  std::vector<std::string> argv{Exe()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, options);
}

void CliSandbox::PrepareMedium(const std::string& listUtf8) {
  const ProcessResult chosen = Run({"drive", "e:"});
  if (chosen.exitCode != 0) throw std::runtime_error("drive e: failed: " + chosen.err);
  testing_support::WriteHostFile(Host('e', "Muravelt.txt"), testing_support::Cp932(listUtf8));
}

void CliSandbox::WriteDriveTable() const {
  std::string text;
  for (const Drive& d : table_)
    text += std::string{d.letter, ':', ' '} + KindWord(d.kind) + " " + d.hostFolder + "\n";
  testing_support::WriteHostFile(ExeFile("drives.conf"), text);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace cli_test
