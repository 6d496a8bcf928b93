#include "desktop/eject_medium.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus_variable.h"
#include "platform/cp932.h"
#include "platform/error_codes.h"
#include "private_bus.h"
#include "temp_drives.h"

namespace {

using testing_support::FakeUDisks;
using testing_support::PrivateBus;

const std::string kObjects = "GetManagedObjects /org/freedesktop/UDisks2";
const std::string kUnmount = std::string("Unmount ") + FakeUDisks::kStickBlock;
const std::string kPowerOff = std::string("PowerOff ") + FakeUDisks::kStickDrive;

// e: the medium; its flush can be made to fail.
class FlushFaults : public platform::EnvWrapper {
 public:
  explicit FlushFaults(platform::Env* target) : EnvWrapper(target) {}
  int flushError = 0;
  int flushes = 0;
  bool FlushDrive(char letter) override {
    ++flushes;
    if (flushError == 0) return target()->FlushDrive(letter);
    error_ = flushError;
    return false;
  }
  int LastError() override { return flushError != 0 ? error_ : target()->LastError(); }

 private:
  int error_ = 0;
};

class EjectMediumTest : public ::testing::Test {
 protected:
  EjectMediumTest() { drives_.Map('e'); }

  testing_support::TempDrives drives_;
  PrivateBus bus_;
  // udisks2 stands on the system bus.
  BusVariable system_{"DBUS_SYSTEM_BUS_ADDRESS", bus_.Address()};
};

TEST_F(EjectMediumTest, FlushesThenUnmountsTheMediumMountedAtTheDriveAndPowersItsDriveOff) {
  FakeUDisks udisks(bus_.Address(), drives_.Host('e'), /*busy=*/false);
  FlushFaults env(drives_.env());
  const desktop::EjectOutcome outcome = desktop::EjectMedium(&env, 'E');
  EXPECT_TRUE(outcome.ok) << outcome.reason;
  EXPECT_EQ(outcome.reason, "");
  EXPECT_EQ(env.flushes, 1);
  EXPECT_EQ(udisks.Calls(), (std::vector<std::string>{kObjects, kUnmount, kPowerOff}));
}

TEST_F(EjectMediumTest, AMediumInUseIsRefusedWithUdisksReason) {
  FakeUDisks udisks(bus_.Address(), drives_.Host('e'), /*busy=*/true);
  const desktop::EjectOutcome outcome = desktop::EjectMedium(drives_.env(), 'e');
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.reason.find("E: は使用中のため取り外せません"), std::string::npos)
      << outcome.reason;
  EXPECT_NE(outcome.reason.find("org.freedesktop.UDisks2.Error.DeviceBusy: Error unmounting"),
            std::string::npos)
      << outcome.reason;
  EXPECT_EQ(udisks.Calls(), (std::vector<std::string>{kObjects, kUnmount}));
}

TEST_F(EjectMediumTest, IsRefusedWhenUdisksKnowsNoMediumThere) {
  FakeUDisks udisks(bus_.Address(), drives_.Root() + "/elsewhere", /*busy=*/false);
  const desktop::EjectOutcome outcome = desktop::EjectMedium(drives_.env(), 'e');
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.reason.find("udisks2 が知りません"), std::string::npos) << outcome.reason;
  EXPECT_EQ(udisks.Calls(), std::vector<std::string>{kObjects});
}

TEST_F(EjectMediumTest, IsRefusedWhenNoUdisksOrNoBusAnswers) {
  EXPECT_FALSE(desktop::EjectMedium(drives_.env(), 'e').ok);
  const BusVariable noBus("DBUS_SYSTEM_BUS_ADDRESS", NoBusAddress());
  const desktop::EjectOutcome outcome = desktop::EjectMedium(drives_.env(), 'e');
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.reason.find("E: を取り外せません"), std::string::npos) << outcome.reason;
}

// Nothing is asked of the system for a medium that is not there or whose
// writes did not all reach it.
TEST_F(EjectMediumTest, NoMediumOrAFailedFlushStopsBeforeTheBus) {
  FakeUDisks udisks(bus_.Address(), drives_.Host('e'), /*busy=*/false);
  FlushFaults env(drives_.env());
  const desktop::EjectOutcome none = desktop::EjectMedium(&env, 'q');
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.reason.find("Q: にメディアがありません"), std::string::npos) << none.reason;

  env.flushError = platform::kErrIoDevice;
  const desktop::EjectOutcome unflushed = desktop::EjectMedium(&env, 'e');
  EXPECT_FALSE(unflushed.ok);
  EXPECT_NE(unflushed.reason.find("E: の書き込みを終えられません"), std::string::npos)
      << unflushed.reason;
  EXPECT_EQ(udisks.Calls(), std::vector<std::string>{});
}

// The PC's own disks are never asked to go: not a fixed disk, nor the
// drive of the program's folder, however the system would answer.
TEST_F(EjectMediumTest, AFixedDiskAndTheProgramsDriveAreRefusedBeforeTheBus) {
  drives_.Map('g');
  drives_.SetExeHostPath(drives_.Host('g', "prog/muravelt"));
  const struct {
    char letter;
    const char* reason;
  } cases[] = {
      {'c', "C: は固定ディスクのため取り外せません"},
      {'G', "G: にはこのプログラムがあるため取り外せません"},
  };
  for (const auto& c : cases) {
    FakeUDisks udisks(bus_.Address(), drives_.Host(platform::cp932::AsciiLower(c.letter)),
                      /*busy=*/false);
    FlushFaults env(drives_.env());
    const desktop::EjectOutcome outcome = desktop::EjectMedium(&env, c.letter);
    EXPECT_FALSE(outcome.ok) << c.letter;
    EXPECT_EQ(outcome.reason, c.reason);
    EXPECT_EQ(env.flushes, 0) << c.letter;
    EXPECT_EQ(udisks.Calls(), std::vector<std::string>{}) << c.letter;
  }
  // A removable medium beside them still goes.
  FakeUDisks udisks(bus_.Address(), drives_.Host('e'), /*busy=*/false);
  EXPECT_TRUE(desktop::EjectMedium(drives_.env(), 'e').ok);
  EXPECT_EQ(udisks.Calls(), (std::vector<std::string>{kObjects, kUnmount, kPowerOff}));
}

}  // namespace
