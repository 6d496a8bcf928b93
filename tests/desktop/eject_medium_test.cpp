/*
 * Tests EjectMedium against a fake udisks2 on a private system bus. A successful eject flushes the
 * drive, finds the block mounted at the drive's folder with GetManagedObjects, unmounts it and
 * powers its drive off. Every refusal is one sentence in EjectOutcome.reason. The checks for no
 * medium, a fixed disk, the program's drive and a failed flush stop before the bus, so the fake
 * records no call. FlushFaults wraps the drive environment to count flushes and to make them fail
 * with a chosen error code.
 */
#include "desktop/eject_medium.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus_variable.h"
#include "platform/cp932.h"
#include "platform/error_codes.h"
#include "private_bus.h"
#include "temp_drives.h"
#include "ui/common/run_notice_text.h"

namespace {

using testing_support::FakeUDisks;
using testing_support::PrivateBus;

// The fake's records of the three calls of a full eject, each a method and the object path it was
// made on.
const std::string kObjects = "GetManagedObjects /org/freedesktop/UDisks2";
const std::string kUnmount = std::string("Unmount ") + FakeUDisks::kStickBlock;
const std::string kPowerOff = std::string("PowerOff ") + FakeUDisks::kStickDrive;

// e: the medium; its flush can be made to fail.
class FlushFaults : public platform::EnvWrapper {
 public:
  explicit FlushFaults(platform::Env* target) : EnvWrapper(target) {}
  int flushError = 0;
  int flushes = 0;
  // Every call is counted, failing or not, so a test can prove a refusal came before any flush.
  bool FlushDrive(char letter) override {
    ++flushes;
    if (flushError == 0) return target()->FlushDrive(letter);
    // The injected code is kept so that LastError reports it, as a real failed flush would leave
    // its error.
    error_ = flushError;
    return false;
  }
  // With no fault set, LastError passes through to the wrapped environment.
  int LastError() override { return flushError != 0 ? error_ : target()->LastError(); }

 private:
  int error_ = 0;
};

class EjectMediumTest : public ::testing::Test {
 protected:
  // Only e: is mapped, so q: below is a drive with no medium.
  EjectMediumTest() { drives_.Map('e'); }

  testing_support::TempDrives drives_;
  PrivateBus bus_;
  // udisks2 stands on the system bus.
  BusVariable system_{"DBUS_SYSTEM_BUS_ADDRESS", bus_.Address()};
};

TEST_F(EjectMediumTest, FlushesThenUnmountsTheMediumMountedAtTheDriveAndPowersItsDriveOff) {
  FakeUDisks udisks(bus_.Address(), drives_.Host('e'), /*busy=*/false);
  FlushFaults env(drives_.env());
  // The letter is given upper-case here and lower-case in the later tests, and both reach e:.
  const desktop::EjectOutcome outcome = desktop::EjectMedium(&env, 'E');
  EXPECT_TRUE(outcome.ok) << outcome.reason;
  EXPECT_EQ(outcome.reason, "");
  EXPECT_EQ(env.flushes, 1);
  // No further call follows PowerOff.
  EXPECT_EQ(udisks.Calls(), (std::vector<std::string>{kObjects, kUnmount, kPowerOff}));
}

// udisks2's refusal in words, said once: by its name when known, else by
// its message; the tray's notice shows the same sentence.
TEST_F(EjectMediumTest, ARefusedUnmountIsOneSentenceWithUdisksReasonInWords) {
  const struct {
    const char* error;
    const char* message;
    const char* reason;
    const char8_t* notice;
  } cases[] = {
      {"org.freedesktop.UDisks2.Error.DeviceBusy", "Error unmounting /dev/sdx1: target is busy",
       "E: は使用中のため取り外せません (ファイルを開いているプログラムがあります)",
       u8"メディア：E: は使用中のため取り外せません (ファイルを開いているプログラムがあります)。"},
      {"org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain", "Not authorized to perform operation",
       "E: を取り外せません (権限が足りません)", u8"メディア：E: を取り外せません (権限が足りません)。"},
      {"org.example.Error.Strange", "Error unmounting /dev/sdx1: the stick said no",
       "E: を取り外せません (Error unmounting /dev/sdx1: the stick said no)",
       u8"メディア：E: を取り外せません (Error unmounting /dev/sdx1: the stick said no)。"},
  };
  for (const auto& c : cases) {
    // A fresh fake per case, built to fail Unmount with this error name and message, so Calls
    // holds only this case's calls.
    FakeUDisks udisks(bus_.Address(), drives_.Host('e'), c.error, c.message);
    const desktop::EjectOutcome outcome = desktop::EjectMedium(drives_.env(), 'e');
    EXPECT_FALSE(outcome.ok) << c.error;
    EXPECT_EQ(outcome.reason, c.reason);
    // The tray's notice puts a prefix before the same reason and ends it with a full stop.
    const ui::flows::NoticeText notice = ui::flows::EjectNotice("e:", outcome.ok, outcome.reason);
    EXPECT_EQ(notice.title, reinterpret_cast<const char*>(u8"メディアの取り外し"));
    EXPECT_EQ(notice.body, reinterpret_cast<const char*>(c.notice));
    // After a refused Unmount, PowerOff is never asked for.
    EXPECT_EQ(udisks.Calls(), (std::vector<std::string>{kObjects, kUnmount})) << c.error;
  }
}

TEST_F(EjectMediumTest, IsRefusedWhenUdisksKnowsNoMediumThere) {
  // udisks2 knows only a medium mounted at another folder, so the lookup stops after
  // GetManagedObjects.
  FakeUDisks udisks(bus_.Address(), drives_.Root() + "/elsewhere", /*busy=*/false);
  const desktop::EjectOutcome outcome = desktop::EjectMedium(drives_.env(), 'e');
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.reason.find("udisks2 が知りません"), std::string::npos) << outcome.reason;
  EXPECT_EQ(udisks.Calls(), std::vector<std::string>{kObjects});
}

TEST_F(EjectMediumTest, IsRefusedWhenNoUdisksOrNoBusAnswers) {
  // The fixture's bus answers, but no udisks2 stands on it.
  const desktop::EjectOutcome noUdisks = desktop::EjectMedium(drives_.env(), 'e');
  EXPECT_FALSE(noUdisks.ok);
  EXPECT_EQ(noUdisks.reason, "E: を取り外せません (udisks2 がありません)");
  // Points the system bus at an address with no bus, which is reported in other words.
  const BusVariable noBus("DBUS_SYSTEM_BUS_ADDRESS", NoBusAddress());
  const desktop::EjectOutcome outcome = desktop::EjectMedium(drives_.env(), 'e');
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.reason.find("E: を取り外せません: システムのバスにつながりません"),
            std::string::npos)
      << outcome.reason;
}

// Nothing is asked of the system for a medium that is not there or whose
// writes did not all reach it.
TEST_F(EjectMediumTest, NoMediumOrAFailedFlushStopsBeforeTheBus) {
  FakeUDisks udisks(bus_.Address(), drives_.Host('e'), /*busy=*/false);
  FlushFaults env(drives_.env());
  // q: is not mapped, so the refusal names a missing medium.
  const desktop::EjectOutcome none = desktop::EjectMedium(&env, 'q');
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.reason.find("Q: にメディアがありません"), std::string::npos) << none.reason;

  // A failing flush must stop the eject, because not all writes reached the medium.
  env.flushError = platform::kErrIoDevice;
  const desktop::EjectOutcome unflushed = desktop::EjectMedium(&env, 'e');
  EXPECT_FALSE(unflushed.ok);
  EXPECT_NE(unflushed.reason.find("E: の書き込みを終えられません"), std::string::npos)
      << unflushed.reason;
  // Neither attempt reached the bus.
  EXPECT_EQ(udisks.Calls(), std::vector<std::string>{});
}

// The PC's own disks are never asked to go: not a fixed disk, nor the
// drive of the program's folder, however the system would answer.
TEST_F(EjectMediumTest, AFixedDiskAndTheProgramsDriveAreRefusedBeforeTheBus) {
  drives_.Map('g');
  // Puts the program's folder on g:, so g: counts as the program's drive even though it is mapped
  // like e:.
  drives_.SetExeHostPath(drives_.Host('g', "prog/muravelt"));
  const struct {
    char letter;
    const char* reason;
  } cases[] = {
      {'c', "C: は固定ディスクのため取り外せません"},
      {'G', "G: にはこのプログラムがあるため取り外せません"},
  };
  for (const auto& c : cases) {
    // The fake offers a medium at that drive's own folder, so any refusal can only come from
    // EjectMedium's own checks.
    FakeUDisks udisks(bus_.Address(), drives_.Host(platform::cp932::AsciiLower(c.letter)),
                      /*busy=*/false);
    FlushFaults env(drives_.env());
    const desktop::EjectOutcome outcome = desktop::EjectMedium(&env, c.letter);
    EXPECT_FALSE(outcome.ok) << c.letter;
    EXPECT_EQ(outcome.reason, c.reason);
    // Refused before the flush as well as before the bus.
    EXPECT_EQ(env.flushes, 0) << c.letter;
    EXPECT_EQ(udisks.Calls(), std::vector<std::string>{}) << c.letter;
  }
  // A removable medium beside them still goes.
  FakeUDisks udisks(bus_.Address(), drives_.Host('e'), /*busy=*/false);
  // The earlier refusals leave e: free to eject in full.
  EXPECT_TRUE(desktop::EjectMedium(drives_.env(), 'e').ok);
  EXPECT_EQ(udisks.Calls(), (std::vector<std::string>{kObjects, kUnmount, kPowerOff}));
}

}  // namespace
