// Files of one folder whose names a Windows medium holds as one name, and
// some it holds apart, in the order a run meets them: of names that fold
// alike the first is backed up and every other one is refused; every
// other name is backed up.
#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "wide_utf8.h"
#endif

#include "cli_sandbox.h"

namespace cli_test {

struct CaseTwin {
  const char* host;  // below the listed folder, its name as content
  const char* line;  // the run's report line, without its mark
  bool backedUp;
};

inline const CaseTwin kCaseTwins[] = {
    {"Report.txt", "   Report.txt", true},
    {"report.txt", "   report.txt", false},
    {"STRASSE.txt", "   STRASSE.txt", true},  // no "ß" as "SS"
    {"Straße.txt", "   Stra〓U+00DF〓e.txt", true},
    {"µ.txt", "   〓U+00B5〓.txt", true},  // the micro sign, no Greek mu
    {"Éclair.txt", "   〓U+00C9〓clair.txt", true},
    {"éclair.txt", "   〓U+00E9〓clair.txt", false},
    {"Ａx.txt", "   Ａx.txt", true},  // full-width, with "Ｂ" between them unfolded
    {"ａx.txt", "   ａx.txt", false},
    {"Ｂ.txt", "   Ｂ.txt", true},
    {"ΑΛΦΑ表", "   ΑΛΦΑ表", true},
    {"αλφα表", "   αλφα表", false},
    {"ΛΟΓΟΣ.txt", "   ΛΟΓΟΣ.txt", true},
    {"λογος.txt", "   λογο〓U+03C2〓.txt", false},  // the final sigma, as exFAT folds it
    {"μ.txt", "   μ.txt", true},
    {"ДОМ.txt", "   ДОМ.txt", true},
    {"дом.txt", "   дом.txt", false},
};

// Writes them into folder of drive, each with its name as content.
inline void WriteCaseTwins(const CliSandbox& cli, char drive, const std::string& folder) {
  testing_support::MakeHostDirs(cli.Host(drive, folder));
  for (const CaseTwin& t : kCaseTwins) {
    std::string path = cli.Host(drive, folder + "/" + t.host);
#ifdef _WIN32
    // Wine would take a name for its twin: the Linux file itself, through
    // Wine's own path to it (drive must be on Z:).
    std::string unixPath = testing_support::LinuxPath(path);
    std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
    path = "\\\\?\\unix" + unixPath;
    const HANDLE h = CreateFileW(testing_support::WideOf(path).c_str(), GENERIC_WRITE, 0,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok = h != INVALID_HANDLE_VALUE &&
                    WriteFile(h, t.host, static_cast<DWORD>(std::strlen(t.host)), &written,
                              nullptr) &&
                    written == std::strlen(t.host);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!ok) throw std::runtime_error("cannot write " + path);
#else
    testing_support::WriteHostFile(path, t.host);
#endif
    testing_support::SetHostMTime(path, {2004, 1, 20, 9, 0, 0});
  }
}

// The report lines of a run over them in the listed folder heading, the
// first run's (firstRun) or a later one's.
inline std::vector<std::string> CaseTwinLines(const std::string& heading, bool firstRun) {
  std::vector<std::string> lines{heading};
  for (const CaseTwin& t : kCaseTwins) {
    if (!t.backedUp) {
      lines.push_back(std::string(t.line) + " ×名前が大文字小文字だけ違う");
    } else if (firstRun) {
      lines.push_back(std::string(t.line) + " ★2004-01-20 09:00:00");
    }
  }
  return lines;
}

}  // namespace cli_test
