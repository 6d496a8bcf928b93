// muravelt-cli watch as a child process while media come and go: each a
// tmpfs of the test's own, bound onto the folder of its drive letter (so
// that it is the same medium at every insertion) in a private mount
// namespace.
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

#include "background_process.h"
#include "bus_variable.h"
#include "cli_sandbox.h"
#include "private_bus.h"
#include "private_mounts.h"
#include "text_forms.h"

namespace cli_test {
namespace {

using testing_support::BackgroundProcess;
using testing_support::FakeNotifications;
using testing_support::FakeUDisks;
using testing_support::PrivateBus;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

const std::string kWatching = "watching for media";

class Watch : public ::testing::Test {
 protected:
  // A medium for letter: its own file system, out of the drive until
  // Insert. With trusted, this PC has trusted its list.
  void MakeMedium(char letter, const std::string& listUtf8, bool trusted) {
    if (letter != 'e') cli_.Map(letter, platform::DriveKind::Removable);
    const std::string stick = Stick(letter);
    testing_support::MakeHostDirs(stick);
    ASSERT_EQ(::mount("tmpfs", stick.c_str(), "tmpfs", 0, nullptr), 0) << stick;
    Insert(letter);
    ASSERT_EQ(cli_.Run({"drive", std::string{letter, ':'}}).exitCode, 0);
    WriteHostFile(cli_.Host(letter, "Muravelt.txt"), testing_support::Cp932(listUtf8));
    if (trusted) {
      ASSERT_EQ(cli_.Run({"trust"}).exitCode, 0);
    }
    Remove(letter);
  }
  void Insert(char letter) {
    ASSERT_EQ(::mount(Stick(letter).c_str(), cli_.Host(letter).c_str(), nullptr, MS_BIND, nullptr),
              0);
  }
  // As a medium pulled out while in use: its files go at once.
  void Remove(char letter) { ASSERT_EQ(::umount2(cli_.Host(letter).c_str(), MNT_DETACH), 0); }

  std::string Stick(char letter) const { return cli_.Root() + "/stick-" + letter; }
  std::unique_ptr<BackgroundProcess> StartWatch(std::vector<std::string> options = {}) {
    std::vector<std::string> argv{cli_.Exe(), "watch"};
    argv.insert(argv.end(), options.begin(), options.end());
    auto watch = std::make_unique<BackgroundProcess>(argv);
    EXPECT_TRUE(watch->WaitForErr(kWatching)) << watch->Err();
    return watch;
  }
  std::string Log() const { return ReadHostFile(cli_.ExeFile("Muravelt.log")); }

  CliSandbox cli_;
  // No notification service: the notices go to standard output.
  BusVariable session_{"DBUS_SESSION_BUS_ADDRESS", NoBusAddress()};
};

TEST_F(Watch, BacksUpTrustedMediaOneAfterTheOtherAndNotAListEditedElsewhere) {
  if (!testing_support::RunInPrivateMounts()) return;
  WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha");
  WriteHostFile(cli_.Host('c', "src/Mail/m.txt"), "mail");
  MakeMedium('e', "CMT=写真\r\nDIR=C:\\src\\Data\r\n", true);
  MakeMedium('g', "DIR=C:\\src\\Mail\r\n", true);
  // Trusted once, then its list changed on another PC.
  MakeMedium('f', "DIR=C:\\src\\Data\r\n", true);
  Insert('f');
  WriteHostFile(cli_.Host('f', "Muravelt.txt"), "DIR=C:\\src\\Data\r\nDIR=C:\\src\\Mail\r\n");
  Remove('f');

  const auto watch = StartWatch();
  Insert('e');
  Insert('f');
  Insert('g');
  ASSERT_TRUE(watch->WaitForOut("G: のバックアップが終わりました")) << watch->Out() << watch->Err();
  ASSERT_TRUE(watch->WaitForErr("the list of the medium inserted in f: is not trusted, so it was not run")) << watch->Err();
  watch->Signal(SIGTERM);
  const testing_support::ProcessResult ended = watch->Finish();
  EXPECT_EQ(ended.exitCode, 0) << ended.err;

  // Each run's report, then its notice, in letter order.
  const std::string& out = ended.out;
  const std::size_t eReport = out.find("コメント： 写真\nC:\\src\\Data << Dir >>\n   a.txt ★");
  const std::size_t eNotice = out.find("写真 のバックアップが終わりました\nコピーしたファイル: 1\n問題: 0\nメディアを取り外せます。");
  const std::size_t gReport = out.find("C:\\src\\Mail << Dir >>\n   m.txt ★");
  ASSERT_NE(eReport, std::string::npos) << out;
  ASSERT_NE(eNotice, std::string::npos) << out;
  ASSERT_NE(gReport, std::string::npos) << out;
  EXPECT_LT(eReport, eNotice);
  EXPECT_LT(eNotice, gReport);
  EXPECT_EQ(ReadHostFile(Stick('e') + "/Data/a.txt"), "alpha");
  EXPECT_EQ(ReadHostFile(Stick('g') + "/Mail/m.txt"), "mail");
  EXPECT_FALSE(std::filesystem::exists(Stick('f') + "/Data"));
  // Both in the log as a backup logs them; nothing of f:.
  const std::string log = Log();
  EXPECT_NE(log.find(testing_support::Cp932("コメント： 写真\r\nC:\\src\\Data << Dir >>\r\n   a.txt ★")),
            std::string::npos);
  EXPECT_NE(log.find("C:\\src\\Mail << Dir >>\r\n   m.txt "), std::string::npos);
  EXPECT_EQ(log.find("C:\\src\\Mail << Dir >>"), log.rfind("C:\\src\\Mail << Dir >>"));
}

// Enough report lines to fill the pipe many times over.
void WriteManyFiles(CliSandbox& cli) {
  for (int i = 0; i < 300; ++i)
    WriteHostFile(cli.Host('c', "src/Big/file-" + std::to_string(1000 + i) + ".txt"), "x");
}

TEST_F(Watch, AMediumPulledOutDuringItsRunIsToldAndTheWatchGoesOn) {
  if (!testing_support::RunInPrivateMounts()) return;
  WriteManyFiles(cli_);
  MakeMedium('e', "DIR=C:\\src\\Big\r\n", true);
  const auto watch = StartWatch();
  watch->StopReadingOutput();  // the run then blocks on its report
  Insert('e');
  watch->WaitForBlockedOutput();
  Remove('e');
  watch->ResumeReadingOutput();
  ASSERT_TRUE(watch->WaitForOut("E: のバックアップが途中で止まりました")) << watch->Out() << watch->Err();
  EXPECT_NE(watch->Out().find("まだ取り外さないでください"), std::string::npos) << watch->Out();
  EXPECT_NE(watch->Err().find("the medium in e: went away during its run"), std::string::npos)
      << watch->Err();

  // Still watching: the medium's next insertion finishes it.
  Insert('e');
  ASSERT_TRUE(watch->WaitForOut("E: のバックアップが終わりました")) << watch->Out() << watch->Err();
  watch->Signal(SIGTERM);
  EXPECT_EQ(watch->Finish().exitCode, 0);
  EXPECT_EQ(ReadHostFile(Stick('e') + "/Big/file-1299.txt"), "x");
}

TEST_F(Watch, AStopSignalDuringARunAbortsItAndEndsTheWatch) {
  if (!testing_support::RunInPrivateMounts()) return;
  WriteManyFiles(cli_);
  MakeMedium('e', "DIR=C:\\src\\Big\r\n", true);
  const auto watch = StartWatch();
  watch->StopReadingOutput();
  Insert('e');
  watch->WaitForBlockedOutput();
  watch->Signal(SIGINT);
  const testing_support::ProcessResult ended = watch->Finish();
  EXPECT_EQ(ended.exitCode, 3) << ended.err;
  EXPECT_NE(ended.out.find("◇◇◇  中断  ◇◇◇\n"), std::string::npos) << ended.out;
  EXPECT_NE(ended.out.find("E: のバックアップを中断しました"), std::string::npos) << ended.out;
  EXPECT_NE(Log().find(testing_support::Cp932("◇◇◇  中断  ◇◇◇")), std::string::npos);
}

// The notice on the desktop, and the medium ejected after its run.
TEST_F(Watch, WithEjectTheMediumIsLetGoOfAfterItsRunAndTheDesktopToldSo) {
  if (!testing_support::RunInPrivateMounts()) return;
  WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha");
  MakeMedium('e', "CMT=写真\r\nDIR=C:\\src\\Data\r\n", true);
  PrivateBus sessionBus;
  PrivateBus systemBus;
  FakeNotifications notifications(sessionBus.Address());
  FakeUDisks udisks(systemBus.Address(), cli_.Host('e'), /*busy=*/false);
  const BusVariable session("DBUS_SESSION_BUS_ADDRESS", sessionBus.Address());
  const BusVariable system("DBUS_SYSTEM_BUS_ADDRESS", systemBus.Address());

  const auto watch = StartWatch({"--eject"});
  Insert('e');
  ASSERT_TRUE(watch->WaitFor([&](const std::string&, const std::string&) {
    return !notifications.Calls().empty();
  })) << watch->Out() << watch->Err();
  watch->Signal(SIGTERM);
  const testing_support::ProcessResult ended = watch->Finish();
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  EXPECT_NE(ended.out.find("   a.txt ★"), std::string::npos) << ended.out;
  EXPECT_EQ(ended.out.find("のバックアップが終わりました"), std::string::npos) << ended.out;
  EXPECT_EQ(notifications.Calls(),
            std::vector<std::string>{"Notify Muravelt\n写真 のバックアップが終わりました\n"
                                     "コピーしたファイル: 1\n問題: 0\nメディアを取り外せます。"});
  EXPECT_EQ(udisks.Calls(),
            (std::vector<std::string>{"GetManagedObjects /org/freedesktop/UDisks2",
                                      std::string("Unmount ") + FakeUDisks::kStickBlock,
                                      std::string("PowerOff ") + FakeUDisks::kStickDrive}));
}

// The value of key= in the [Service] section of the user unit; "" for none.
std::string UnitValue(const std::string& key) {
  std::istringstream unit(ReadHostFile(MURAVELT_WATCH_UNIT));
  std::string line;
  while (std::getline(unit, line))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

// The user unit stops on a malformed drives.conf, with the message in the
// journal, instead of starting the watch again and again; a crash (a
// signal) is restarted after a pause.
TEST(WatchUnit, AMalformedDriveTableEndsWithTheStatusTheUnitDoesNotRestart) {
  CliSandbox cli;
  WriteHostFile(cli.ExeFile("drives.conf"), "e: stick /media/e\n");
  const testing_support::ProcessResult result = cli.Run({"watch"});
  EXPECT_NE(result.err.find("drives.conf"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(kWatching), std::string::npos) << result.err;
  EXPECT_EQ(std::to_string(result.exitCode), UnitValue("RestartPreventExitStatus"));
  EXPECT_EQ(UnitValue("Restart"), "on-failure");
  EXPECT_NE(UnitValue("RestartSec"), "");
  EXPECT_NE(UnitValue("RestartSec"), "0");
}

}  // namespace
}  // namespace cli_test
