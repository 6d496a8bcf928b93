#include "engine/run_log.h"

#include "FileSub/FileSub.h"

namespace engine {

const std::string& AbortMarker() {
  static const std::string marker = "◇◇◇  中断  ◇◇◇";
  return marker;
}

namespace {

// Closes a text file on the way out of a failure, so that a repeat finds the
// slots free and the scratch file released; the failure in hand is the one
// to report. A slot that is already free is left alone by _fclose.
void CloseQuietly(int id) {
  if (id <= 0) return;
  try {
    filesub::_fclose(id);
  } catch (const std::exception&) {
  }
}

}  // namespace

void WriteRunLog(platform::StringList& reportList, RunState& state) {
  if (state.AbortFlag && !state.AbortMarked) {
    reportList.Add(AbortMarker());
    state.AbortMarked = true;
  }
  const std::string folder = filesub::ExeFolder();
  const std::string padName = folder + "Muravelt.pad";
  reportList.SaveToFile(padName);

  int pad = 0;
  int log = 0;
  try {
    pad = filesub::_fopen(padName, "r");
    log = filesub::_fopen(folder + "Muravelt.log", "a");
    std::string line;
    while (!filesub::_feof(pad)) {
      filesub::_fgets(pad, line);
      filesub::_fputs(log, line);
    }
    filesub::_fclose(log);
    log = 0;
    filesub::_fclose(pad);
  } catch (...) {
    CloseQuietly(log);
    CloseQuietly(pad);
    throw;
  }
}

}  // namespace engine
