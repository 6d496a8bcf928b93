/*
 * Checks the text of a drive's list entry and of its tip for fixed drives, discs, RAM disks,
 * removable and network drives. Each case feeds one DriveInfo and compares the whole resulting
 * string.
 */
#include "engine/drive_entry_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using platform::DriveInfo;
using platform::DriveKind;

TEST(DriveEntryText, ByKind) {
  struct Case {
    DriveInfo drive;
    const char* text;
  };
  const Case cases[] = {
      {{'C', DriveKind::Fixed, "SYSTEM", "", ""}, "c: [system]"},
      {{'c', DriveKind::Fixed, "", "", ""}, "c: []"},  // brackets without a label too
      {{'D', DriveKind::CdRom, "Disc1", "", ""}, "d: [disc1]"},
      {{'R', DriveKind::Ram, "RAMDISK", "", ""}, "r: [ramdisk]"},
      {{'E', DriveKind::Removable, "MO", "", ""}, "e:"},
      {{'N', DriveKind::Network, "", "//host/Share", ""}, "n: //host/Share"},
      // Only ASCII letters fold; the second byte 0x5C of 表 stays.
      {{'C', DriveKind::Fixed, "表A", "", ""}, "c: [表a]"},
  };
  // Streaming the expected text names the failing case in the message, since the loop gives no
  // other label.
  for (const Case& c : cases) EXPECT_EQ(DriveEntryText(c.drive), c.text) << c.text;
}

TEST(DriveTipText, TheLabelWhenThereIsOneThenWhereTheDriveIs) {
  EXPECT_EQ(DriveTipText({'e', DriveKind::Removable, "STICK", "", "/media/me/STICK"}),
            "STICK  /media/me/STICK");
  EXPECT_EQ(DriveTipText({'e', DriveKind::Removable, "", "", "E:\\"}), "E:\\");
}

}  // namespace
}  // namespace engine
