// muravelt-cli.exe watch under Wine: a drive letter that appears, told to
// its message-only window as the system tells it (WM_DEVICECHANGE with
// DBT_DEVICEARRIVAL of a volume), is backed up when its list is trusted.
#include <gtest/gtest.h>

#include <windows.h>
// After windows.h:
#include <dbt.h>

#include <chrono>
#include <string>
#include <thread>

#include "cli_sandbox.h"
#include "wide_utf8.h"

namespace cli_test {
namespace {

using testing_support::ReadHostFile;
using testing_support::WideOf;
using testing_support::WriteHostFile;

constexpr auto kBound = std::chrono::seconds(60);

// muravelt-cli.exe left running, its output going to files.
class StartedWatch {
 public:
  StartedWatch(const CliSandbox& cli, const std::string& out, const std::string& err)
      : out_(out), err_(err) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const auto open = [&](const std::string& path) {
      return CreateFileW(WideOf(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE outFile = open(out);
    HANDLE errFile = open(err);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outFile;
    startup.hStdError = errFile;
    std::wstring command = L"\"" + WideOf(cli.Exe()) + L"\" watch";
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                              &startup, &process_) != FALSE;
    CloseHandle(outFile);
    CloseHandle(errFile);
  }
  ~StartedWatch() {
    if (!started_) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, INFINITE);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  bool Started() const { return started_; }
  std::string Out() const { return ReadHostFile(out_); }
  std::string Err() const { return ReadHostFile(err_); }

  // Waits until what holds, or a minute has gone.
  template <typename Condition>
  static bool WaitFor(Condition holds) {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (!holds()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

 private:
  std::string out_;
  std::string err_;
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

HWND WatchWindow() { return FindWindowExW(HWND_MESSAGE, nullptr, L"MuraveltWatch", nullptr); }

// What the system sends when a volume gets letter.
LRESULT SendVolumeArrival(HWND window, char letter) {
  DEV_BROADCAST_VOLUME volume{};
  volume.dbcv_size = sizeof volume;
  volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
  volume.dbcv_unitmask = 1u << (letter - 'a');
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL,
                      reinterpret_cast<LPARAM>(&volume), SMTO_ABORTIFHUNG, 60000, &answer);
  return static_cast<LRESULT>(answer);
}

TEST(WatchWindows, AVolumeArrivalBacksUpTheTrustedMediumOnItsLetter) {
  CliSandbox cli;
  WriteHostFile(cli.Host('c', "src/Data/a.txt"), "alpha");
  // The medium, trusted while it was in another drive.
  const std::string stick = cli.Root() + "/stick";
  cli.Map('j', platform::DriveKind::Removable, stick);
  WriteHostFile(stick + "/Muravelt.txt", "CMT=Stick\r\nDIR=C:\\src\\Data\r\n");
  ASSERT_EQ(cli.Run({"drive", "j:"}).exitCode, 0);
  ASSERT_EQ(cli.Run({"trust"}).exitCode, 0);

  StartedWatch watch(cli, cli.Root() + "/watch.out", cli.Root() + "/watch.err");
  ASSERT_TRUE(watch.Started());
  ASSERT_TRUE(StartedWatch::WaitFor([&] { return WatchWindow() != nullptr; })) << watch.Err();
  ASSERT_TRUE(StartedWatch::WaitFor(
      [&] { return watch.Err().find("watching for media") != std::string::npos; }));
  cli.Map('k', platform::DriveKind::Removable, stick);
  EXPECT_EQ(SendVolumeArrival(WatchWindow(), 'k'), TRUE);
  // Its notice ends the run. Wine cannot flush a letter made after it
  // started (the run's end then says the medium did not take it): the
  // flush is not what this checks.
  ASSERT_TRUE(StartedWatch::WaitFor([&] {
    return watch.Out().find("コピーしたファイル: 1") != std::string::npos;
  })) << watch.Out() << watch.Err();
  EXPECT_NE(watch.Err().find("backing up the medium inserted in k:"), std::string::npos)
      << watch.Err();
  for (const char* line : {"コメント： Stick", "C:\\src\\Data << Dir >>", "   a.txt ★"})
    EXPECT_NE(watch.Out().find(line), std::string::npos) << watch.Out();
  EXPECT_EQ(ReadHostFile(stick + "/Data/a.txt"), "alpha");
}

}  // namespace
}  // namespace cli_test
