// A run with nothing to copy, through the backup window (offscreen) and
// through a bare run view without a window, alternating, several times;
// then full runs onto an emptied medium, each with a press of "中断" at a
// random point of it.
//
//   muravelt_window_bench <source folder> <medium folder> [runs]
//
// The source folder's parent becomes drive s:, the medium folder drive e:;
// the run mirrors S:\<source name> to E:\<source name>, as the program
// would. One run first brings the medium up to date; it is not measured.
// Prints the median seconds of each and their ratio, and the median and
// the worst time from a press to the end of its run (2 x runs + 1 presses).
// The medium's copy is left incomplete by the presses.
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FileSub/FileSub.h"
#include "desktop/copy_workers.h"
#include "engine/backup_run.h"
#include "engine/folder_list.h"
#include "engine/gauge.h"
#include "platform/cp932.h"
#include "platform/posix_env.h"
#include "platform/string_list.h"
#include "ui/qt/application.h"
#include "ui/qt/backup_exec.h"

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
  const engine::RunContext context{platform::Env::Default(), filesub::BackupDrive.Text(),
                                   engine::FolderList, desktop::CopyWorkersForMachine()};
  // The window does this when shown, before its timer.
  engine::StartGauge(context.env, context.backupDrive, state);
  QElapsedTimer clock;
  clock.start();
  engine::BackupRun(context, state, view).RunBackup();
  view.Finish();
  return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

using Clock = std::chrono::steady_clock;

void ShowExposed(ui::TForm5& window) {
  window.show();
  while (!window.windowHandle() || !window.windowHandle()->isExposed())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A mouse event on the abort button, addressed to the window as the window
// system addresses it.
QMouseEvent* AbortButtonEvent(ui::TForm5& window, QEvent::Type type) {
  auto* abort = window.findChild<QPushButton*>(QStringLiteral("Button2"));
  const QPointF at = abort->mapTo(&window, abort->rect().center());
  const bool press = type == QEvent::MouseButtonPress;
  return new QMouseEvent(type, at, at, window.mapToGlobal(at), Qt::LeftButton,
                         press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
}

struct PressedRun {
  double runSeconds;    // from the start of the run to its end
  double pressSeconds;  // from the click to the end; negative when the run ended first
};

// A full run onto an emptied medium with a click of "中断" (press and
// release) posted from another thread after delay, counted from the start
// of the run.
PressedRun AbortRun(ui::TForm5& window, const fs::path& mediumCopy, Clock::duration delay) {
  fs::remove_all(mediumCopy);
  ShowExposed(window);
  QWindow* target = window.windowHandle();
  QMouseEvent* press = AbortButtonEvent(window, QEvent::MouseButtonPress);
  QMouseEvent* release = AbortButtonEvent(window, QEvent::MouseButtonRelease);
  std::atomic<Clock::rep> pressedAt{0};
  const Clock::time_point start = Clock::now();
  std::thread presser([&] {
    std::this_thread::sleep_until(start + delay);
    pressedAt = Clock::now().time_since_epoch().count();
    QCoreApplication::postEvent(target, press);
    QCoreApplication::postEvent(target, release);
  });
  window.Timer1Timer();
  const Clock::time_point end = Clock::now();
  presser.join();
  // A click that came after the run is handled now.
  QCoreApplication::sendPostedEvents();
  window.close();
  const Clock::time_point pressed{Clock::duration{pressedAt.load()}};
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  return {seconds(end - start), pressed < end ? seconds(end - pressed) : -1};
}

double WindowRun(ui::TForm5& window) {
  ShowExposed(window);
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
  std::printf("ratio=%.2f (target: at most 1.10)\n", windowMedian / bareMedian);

  // Presses at random points of a full run in the window. The length of one
  // comes from a first full run in the window, unpressed: a bare run, or one
  // that reads the source back into the cache, takes longer, and presses
  // drawn from it would come after most runs had ended. A run that still
  // ends before its press shortens the length for the points after it.
  const fs::path mediumCopy = fs::path(medium) / source.filename();
  fs::remove_all(mediumCopy);
  double fullSeconds = WindowRun(window);
  std::mt19937 random(1);
  std::uniform_real_distribution<double> point(0.05, 0.9);
  std::vector<double> abortSeconds;
  for (int misses = 0; static_cast<int>(abortSeconds.size()) < 2 * runs + 1 && misses < 20;) {
    const auto delay = std::chrono::duration<double>(point(random) * fullSeconds);
    const PressedRun run =
        AbortRun(window, mediumCopy, std::chrono::duration_cast<Clock::duration>(delay));
    if (run.pressSeconds < 0) {
      ++misses;
      fullSeconds = std::min(fullSeconds, run.runSeconds);
    } else {
      abortSeconds.push_back(run.pressSeconds);
    }
  }
  if (abortSeconds.empty()) {
    std::fprintf(stderr, "muravelt_window_bench: every run ended before its press\n");
    return 1;
  }
  std::printf("abort_presses=%zu\n", abortSeconds.size());
  std::printf("abort_median_ms=%.1f (target: at most 250, the final flush included)\n",
              Median(abortSeconds) * 1e3);
  std::printf("abort_worst_ms=%.1f\n",
              *std::max_element(abortSeconds.begin(), abortSeconds.end()) * 1e3);
  return 0;
}
