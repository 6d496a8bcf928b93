/*
 * Runs the sandbox's copy of the executable and prepares its medium. Run puts the copied
 * executable in front of the arguments, and PrepareMedium uses that executable to choose e: before
 * it writes the list into e:'s host folder. Two free helpers read results back: TempCopyIn looks
 * for a leftover temporary copy in a host folder, and Lines splits a run's output into lines.
 */
#include "cli_sandbox.h"

#include <filesystem>
#include <stdexcept>

#include "text_forms.h"

namespace cli_test {

// Returns the first match in directory order. A missing or unreadable folder sets ec and leaves
// the loop with nothing to visit, so the result is "" rather than an exception.
std::string TempCopyIn(const std::string& hostFolder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(hostFolder, ec)) {
    const std::string name = entry.path().filename().string();
    // The name must be longer than 7 bytes so that "~mv" and ".tmp" cannot overlap: "~mv.tmp"
    // itself (7 bytes) is refused, while "~mv1.tmp" (8 bytes) matches.
    if (name.size() > 7 && name.compare(0, 3, "~mv") == 0 &&
        name.compare(name.size() - 4, 4, ".tmp") == 0)
      return entry.path().string();
  }
  return {};
}

ProcessResult CliSandbox::Run(const std::vector<std::string>& args,
                              const ProcessOptions& options) const {
  std::vector<std::string> argv{Exe()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, options);
}

void CliSandbox::PrepareMedium(const std::string& listUtf8, bool trusted) {
  // The list is written as CP932 only after e: has been chosen. With trusted false the function
  // returns before running "trust", so the list stays in the state of one edited elsewhere.
  const ProcessResult chosen = Run({"drive", "e:"});
  if (chosen.exitCode != 0) throw std::runtime_error("drive e: failed: " + chosen.err);
  testing_support::WriteHostFile(Host('e', "Muravelt.txt"), testing_support::Cp932(listUtf8));
  if (!trusted) return;
  const ProcessResult trust = Run({"trust"});
  if (trust.exitCode != 0) throw std::runtime_error("trust failed: " + trust.err);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final "\n" adds no empty line, so "a\r\nb\n" gives {"a","b"}. An empty middle line is kept,
  // so "a\n\nb" gives three lines. "" gives no lines at all.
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
