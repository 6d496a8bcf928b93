// A run with nothing to copy, through the backup window (offscreen) and
// through a bare run view without a window, alternating, several times.
//
//   muravelt_window_bench <source folder> <medium folder> [runs]
//
// The source folder's parent becomes drive s:, the medium folder drive e:;
// the run mirrors S:\<source name> to E:\<source name>, as the program
// would. One run first brings the medium up to date; it is not measured.
// Prints the median seconds of each and their ratio.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FileSub/FileSub.h"
#include "engine/backup_run.h"
#include "engine/folder_list.h"
#include "engine/gauge.h"
#include "platform/cp932.h"
#include "platform/posix_env.h"
#include "platform/string_list.h"
#include "ui/application.h"
#include "ui/backup_exec.h"

namespace {

namespace fs = std::filesystem;

// What a view without a window has to do: keep every line and the latest
// values, and draw nothing.
class BareView : public engine::RunView {
 public:
  explicit BareView(engine::RunState& state) : state_(state) {}
  void ShowSourceFolder(const std::string& path) override { source = path; }
  void ShowDestinationFolder(const std::string& path) override { destination = path; }
  void ShowFileName(const std::string& name) override { file = name; }
  void RefreshGauge() override { gaugeDirty = true; }
  void PumpEvents() override {}

  void Finish() {
    if (gaugeDirty) engine::UpdateGauge(state_);
  }

  platform::StringList lines;
  std::string source, destination, file;
  bool gaugeDirty = false;

 protected:
  void KeepReportLine(const std::string& line) override { lines.Add(line); }

 private:
  engine::RunState& state_;
};

double BareRun() {
  engine::RunState state;
  BareView view(state);
  engine::StartGauge(state);  // the window does this when shown, before its timer
  QElapsedTimer clock;
  clock.start();
  engine::BackupRun(state, view).RunBackup();
  view.Finish();
  return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double WindowRun(ui::TForm5& window) {
  window.show();
  while (!window.windowHandle() || !window.windowHandle()->isExposed())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QElapsedTimer clock;
  clock.start();
  window.Timer1Timer();
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  window.close();
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Absolute(const char* path) {
  return fs::weakly_canonical(fs::absolute(path)).string();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ui::MuraveltApplication app(argc, argv);
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: muravelt_window_bench <source folder> <medium folder> [runs]\n");
    return 2;
  }
  const fs::path source = Absolute(argv[1]);
  const std::string medium = Absolute(argv[2]);
  const int runs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 5;
  std::string sourceName;
  if (!fs::is_directory(source) || !fs::is_directory(medium) ||
      !platform::cp932::FromUtf8(source.filename().string(), &sourceName)) {
    std::fprintf(stderr, "muravelt_window_bench: both folders must exist\n");
    return 2;
  }

  // The log of the window's runs goes to a scratch folder of its own.
  QTemporaryDir program;
  platform::PosixEnvOptions options;
  options.drives = {{'c', platform::DriveKind::Fixed, program.path().toStdString()},
                    {'e', platform::DriveKind::Removable, medium},
                    {'s', platform::DriveKind::Fixed, source.parent_path().string()}};
  options.exeHostPath = program.path().toStdString() + "/muravelt";
  auto env = platform::NewPosixEnv(options);
  platform::Env::SetDefault(env.get());
  filesub::SetBackupDrive("e:");
  engine::FolderList.Lines.Clear();
  engine::FolderList.Lines.Add("DIR=S:\\" + sourceName);

  BareRun();  // brings the medium up to date
  ui::TForm5 window;
  std::vector<double> windowSeconds, bareSeconds;
  for (int i = 0; i < runs; ++i) {
    windowSeconds.push_back(WindowRun(window));
    bareSeconds.push_back(BareRun());
  }
  const double windowMedian = Median(windowSeconds);
  const double bareMedian = Median(bareSeconds);
  std::printf("runs=%d\n", runs);
  std::printf("window_seconds=%.3f\n", windowMedian);
  std::printf("bare_seconds=%.3f\n", bareMedian);
  std::printf("ratio=%.2f (target: at most 1.50)\n", windowMedian / bareMedian);
  return 0;
}
