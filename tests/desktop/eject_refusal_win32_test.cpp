// Windows: the PC's own disks are refused before the Plug and Play manager
// is asked anything (under Wine it would answer for no disk at all).
#include <gtest/gtest.h>

#include "desktop/eject_medium.h"
#include "temp_drives.h"

namespace {

TEST(EjectRefusal, AFixedDiskAndTheProgramsDriveAreRefused) {
  testing_support::TempDrives drives;
  // e: a removable drive (a floppy of Wine's) that holds the program.
  drives.Map('e');
  drives.SetExeHostPath("E:/prog/muravelt.exe");
  const desktop::EjectOutcome fixed = desktop::EjectMedium(drives.env(), 'c');
  EXPECT_FALSE(fixed.ok);
  EXPECT_EQ(fixed.reason, "C: は固定ディスクのため取り外せません");
  const desktop::EjectOutcome program = desktop::EjectMedium(drives.env(), 'E');
  EXPECT_FALSE(program.ok);
  EXPECT_EQ(program.reason, "E: にはこのプログラムがあるため取り外せません");
}

}  // namespace
