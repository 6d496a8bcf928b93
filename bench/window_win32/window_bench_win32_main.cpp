// A first full backup through the Win32 backup window and through
// muravelt-cli.exe, in paired rounds, onto an emptied medium;
// then full runs in the window, each with a click of "中断" at a random
// point of it.
//
//   muravelt_window_bench_win32 <muravelt-cli.exe> <medium drive> [runs]
//
// The medium (such as e:) holds the folder list Muravelt.txt; everything
// else on it is removed before each run. The command line's program keeps
// its settings next to it and must have the medium as its backup drive.
// Prints each round, the median seconds of each, the median of the rounds'
// ratios, and the median and the worst time from a click to the end of its
// run (2 x runs + 1 clicks).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "platform/env.h"
#include "platform/win32/win32_env.h"
#include "ui/win32/backup_exec.h"
#include "ui/win32/forms.h"
#include "ui/win32/message_dialog.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Everything on the medium but its folder list.
void EmptyMedium(const fs::path& root) {
  for (const fs::directory_entry& entry : fs::directory_iterator(root))
    if (entry.path().filename() != L"Muravelt.txt") fs::remove_all(entry.path());
}

// The window shown and drawn, as the timer finds it.
void ShowDrawn(ui::win32::TForm5& window) {
  window.Show();
  RedrawWindow(window.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The run and the close that appends its report to a fresh log, as the
// command line's run ends with its own.
double WindowRun(ui::win32::TForm5& window, const fs::path& log) {
  fs::remove(log);
  ShowDrawn(window);
  const Clock::time_point start = Clock::now();
  window.Timer1Timer();
  window.Close();
  return Seconds(Clock::now() - start);
}

// The whole program, as a user or a script starts it.
double CommandLineRun(const fs::path& cli) {
  fs::remove(cli.parent_path() / L"Muravelt.log");
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nothing;
  std::wstring command = L"\"" + cli.wstring() + L"\" backup";
  PROCESS_INFORMATION process{};
  const Clock::time_point start = Clock::now();
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process)) {
    std::fprintf(stderr, "muravelt_window_bench_win32: cannot start %ls\n", cli.c_str());
    std::exit(1);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  const double seconds = Seconds(Clock::now() - start);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(nothing);
  if (status != 0) {
    std::fprintf(stderr, "muravelt_window_bench_win32: the command line's backup ended with %lu\n",
                 static_cast<unsigned long>(status));
    std::exit(1);
  }
  return seconds;
}

struct PressedRun {
  double runSeconds;    // from the start of the run to its end
  double pressSeconds;  // from the click to the end; negative when the run ended first
};

// A full run with a click of "中断" posted from another thread after delay,
// counted from the start of the run, as the window system queues a click.
PressedRun AbortRun(ui::win32::TForm5& window, Clock::duration delay) {
  ShowDrawn(window);
  HWND abort = window.Control("Button2");
  std::atomic<Clock::rep> pressedAt{0};
  const Clock::time_point start = Clock::now();
  std::thread presser([&] {
    std::this_thread::sleep_until(start + delay);
    pressedAt = Clock::now().time_since_epoch().count();
    PostMessageW(abort, BM_CLICK, 0, 0);
  });
  window.Timer1Timer();
  const Clock::time_point end = Clock::now();
  presser.join();
  // A click that came after the run is handled now.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  window.Close();
  const Clock::time_point pressed{Clock::duration{pressedAt.load()}};
  return {Seconds(end - start), pressed < end ? Seconds(end - pressed) : -1};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: muravelt_window_bench_win32 <muravelt-cli.exe> <medium drive> [runs]\n");
    return 2;
  }
  const fs::path cli = fs::absolute(argv[1]);
  const std::wstring drive = argv[2];
  const fs::path medium = drive + L"\\";
  const int runs = argc == 4 ? std::max(1, _wtoi(argv[3])) : 3;

  auto env = platform::NewWin32Env({});
  platform::Env::SetDefault(env.get());
  ui::win32::InstallDialogHooks();
  ui::win32::Forms forms;
  filesub::SetBackupDrive(std::string(drive.begin(), drive.end()));
  if (!fs::exists(cli) || !engine::LoadFolderList(platform::Env::Default(),
                                                  filesub::BackupDrive.Text(), engine::FolderList)) {
    std::fprintf(stderr, "muravelt_window_bench_win32: no %ls, or no folder list on %ls\n",
                 cli.c_str(), drive.c_str());
    return 2;
  }
  ui::win32::TForm5& window = *forms.Form5;
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const fs::path log = fs::path(self).parent_path() / L"Muravelt.log";

  // Paired rounds, each taking its turn to go first, so that neither pays
  // more often for what the other left behind (the server's and the
  // cache's work).
  std::vector<double> windowSeconds, cliSeconds, ratios;
  for (int i = 0; i < runs; ++i) {
    double windowRun = 0, cliRun = 0;
    for (int turn = 0; turn < 2; ++turn) {
      EmptyMedium(medium);
      if ((turn == 0) == (i % 2 == 0)) {
        windowRun = WindowRun(window, log);
      } else {
        cliRun = CommandLineRun(cli);
      }
    }
    windowSeconds.push_back(windowRun);
    cliSeconds.push_back(cliRun);
    ratios.push_back(windowRun / cliRun);
    std::printf("round %d: window %.3f s, cli %.3f s, %.2f\n", i + 1, windowRun, cliRun,
                windowRun / cliRun);
    std::fflush(stdout);
  }
  std::printf("runs=%d\n", runs);
  std::printf("window_seconds=%.3f\n", Median(windowSeconds));
  std::printf("cli_seconds=%.3f\n", Median(cliSeconds));
  std::printf("ratio=%.2f (median of the rounds' ratios; target: at most 1.20)\n", Median(ratios));
  std::fflush(stdout);

  // Clicks at random points of full runs, drawn over the length of one.
  double fullSeconds = *std::min_element(windowSeconds.begin(), windowSeconds.end());
  std::mt19937 random(1);
  std::uniform_real_distribution<double> point(0.05, 0.9);
  std::vector<double> abortSeconds;
  for (int misses = 0; static_cast<int>(abortSeconds.size()) < 2 * runs + 1 && misses < 20;) {
    EmptyMedium(medium);
    const auto delay = std::chrono::duration<double>(point(random) * fullSeconds);
    const PressedRun run = AbortRun(window, std::chrono::duration_cast<Clock::duration>(delay));
    if (run.pressSeconds < 0) {
      ++misses;
      fullSeconds = std::min(fullSeconds, run.runSeconds);
    } else {
      abortSeconds.push_back(run.pressSeconds);
    }
  }
  EmptyMedium(medium);
  if (abortSeconds.empty()) {
    std::fprintf(stderr, "muravelt_window_bench_win32: every run ended before its click\n");
    return 1;
  }
  std::printf("abort_presses=%zu\n", abortSeconds.size());
  std::printf("abort_median_ms=%.1f (target: under 20)\n", Median(abortSeconds) * 1e3);
  std::printf("abort_worst_ms=%.1f (target: under 50)\n",
              *std::max_element(abortSeconds.begin(), abortSeconds.end()) * 1e3);
  return 0;
}
