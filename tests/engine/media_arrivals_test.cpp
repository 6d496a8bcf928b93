#include "engine/media_arrivals.h"

#include <gtest/gtest.h>

#include "temp_drives.h"

namespace {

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

#ifndef _WIN32  // Wine's own drive letters keep their folders
  // Another medium under a letter already seen.
  const std::string other = drives.Root() + "/other";
  testing_support::MakeHostDirs(other);
  drives.MapTo('e', other);
  EXPECT_EQ(arrivals.Look(drives.env()), std::vector<char>{'e'});
#endif
}

}  // namespace
