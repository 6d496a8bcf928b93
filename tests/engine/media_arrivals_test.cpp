#include "engine/media_arrivals.h"

#include <gtest/gtest.h>

#include "temp_drives.h"

namespace {

// Linux only: under Wine the letters other tests made come and go through
// links that Wine's start of Linux programs makes without waiting, so the
// table a look starts from is not the test's own. The Windows arrivals are
// those of the watch's and the tray's tests.
#ifndef _WIN32
TEST(MediaArrivalsTest, TellsEachNewMediumOnce) {
  testing_support::TempDrives drives;
  drives.Map('e');
  engine::MediaArrivals arrivals(drives.env());
  EXPECT_EQ(arrivals.Look(drives.env()), std::vector<char>{});  // there from the start

  drives.Map('g');
  drives.Map('f');
  EXPECT_EQ(arrivals.Look(drives.env()), (std::vector<char>{'f', 'g'}));
  EXPECT_EQ(arrivals.Look(drives.env()), std::vector<char>{});
  // Gone and back between two looks.
  arrivals.Forget('f');
  EXPECT_EQ(arrivals.Look(drives.env()), std::vector<char>{'f'});

  // Another medium under a letter already seen.
  const std::string other = drives.Root() + "/other";
  testing_support::MakeHostDirs(other);
  drives.MapTo('e', other);
  EXPECT_EQ(arrivals.Look(drives.env()), std::vector<char>{'e'});
}
#endif

}  // namespace
