// muravelt-cli eject against a fake of udisks2 on a bus of the test's own
// standing in for the system bus.
#include <gtest/gtest.h>

#include "bus_variable.h"
#include "cli_sandbox.h"
#include "private_bus.h"

namespace cli_test {
namespace {

using testing_support::FakeUDisks;
using testing_support::PrivateBus;

class EjectCommand : public testing::Test {
 protected:
  CliSandbox cli_;
  PrivateBus bus_;
  BusVariable system_{"DBUS_SYSTEM_BUS_ADDRESS", bus_.Address()};
};

TEST_F(EjectCommand, EjectsTheBackupDriveOrTheDriveGiven) {
  FakeUDisks udisks(bus_.Address(), cli_.Host('e'), /*busy=*/false);
  cli_.Map('f', platform::DriveKind::Removable);
  ASSERT_EQ(cli_.Run({"drive", "e:"}).exitCode, 0);
  const ProcessResult stored = cli_.Run({"eject"});
  EXPECT_EQ(stored.exitCode, 0) << stored.err;
  EXPECT_EQ(stored.out, "e: can be removed now\n");
  const ProcessResult given = cli_.Run({"eject", "E:"});
  EXPECT_EQ(given.exitCode, 0) << given.err;
  EXPECT_EQ(udisks.Calls().size(), 6u);
  // f: is no medium udisks2 knows.
  const ProcessResult other = cli_.Run({"eject", "f:"});
  EXPECT_EQ(other.exitCode, 9);
  EXPECT_NE(other.err.find("F: を取り外せません"), std::string::npos) << other.err;
}

TEST_F(EjectCommand, AMediumInUseIsRefusedWithTheReason) {
  FakeUDisks udisks(bus_.Address(), cli_.Host('e'), /*busy=*/true);
  const ProcessResult result = cli_.Run({"eject", "e:"});
  EXPECT_EQ(result.exitCode, 9);
  EXPECT_EQ(result.err,
            "muravelt-cli: E: は使用中のため取り外せません (ファイルを開いているプログラムがあります)\n");
  EXPECT_EQ(result.out, "");
}

// The PC's own disk and the drive of the program's folder are never asked
// to go: status 9 with the reason, and no call to udisks2.
TEST_F(EjectCommand, AFixedDiskAndTheProgramsDriveAreRefused) {
  // p: a removable drive that holds the program's folder.
  cli_.Map('p', platform::DriveKind::Removable, cli_.Host('c', "prog"));
  const struct {
    const char* drive;
    const char* reason;
  } cases[] = {
      {"c:", "C: は固定ディスクのため取り外せません\n"},
      {"p:", "P: にはこのプログラムがあるため取り外せません\n"},
  };
  for (const auto& c : cases) {
    FakeUDisks udisks(bus_.Address(), cli_.Host(c.drive[0]), /*busy=*/false);
    const ProcessResult result = cli_.Run({"eject", c.drive});
    EXPECT_EQ(result.exitCode, 9) << c.drive;
    EXPECT_EQ(result.err, std::string("muravelt-cli: ") + c.reason);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(udisks.Calls(), std::vector<std::string>{}) << c.drive;
  }
}

TEST_F(EjectCommand, ABadDriveIsAUsageError) {
  for (const char* drive : {"q:", "e", "ee:"}) {
    const ProcessResult result = cli_.Run({"eject", drive});
    EXPECT_EQ(result.exitCode, 2) << drive;
    EXPECT_NE(result.err.find("eject:"), std::string::npos) << result.err;
  }
  EXPECT_EQ(cli_.Run({"eject", "e:", "f:"}).exitCode, 2);
  // No drive stored and none given.
  EXPECT_EQ(cli_.Run({"eject"}).exitCode, 5);
}

}  // namespace
}  // namespace cli_test
