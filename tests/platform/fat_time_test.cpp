// The time rules of FAT media: the date-time a copy is given is the one
// the medium holds, in every season and whatever the local time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/posix/fat_time.h"

namespace platform::posix {
namespace {

TEST(FatTime, TheOffsetComesFromTheMountElseFromTheKernel) {
  struct Case {
    const char* options;
    int kernelMinutesWest;
    int minutesEast;
  } cases[] = {
      {"rw,tz=UTC", -60, 0},
      {"rw,time_offset=120", 0, 120},
      {"rw,time_offset=-300,flush", 60, -300},
      {"rw,shortname=mixed", -60, 60},
      {"rw,time_offset=junk", 30, -30},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FatMinutesEast(c.options, c.kernelMinutesWest), c.minutesEast) << c.options;
}

class FatTimeInBerlin : public ::testing::Test {
 protected:
  // Local rules with daylight saving, which FAT's fixed offset must not follow.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz) saved_ = tz;
    hadTz_ = tz != nullptr;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool hadTz_ = false;
};

TEST_F(FatTimeInBerlin, EveryDateTimeComesBackAsItWasGiven) {
  // The days of the changes of season and a day in each month, at hours
  // around the change.
  const DateTime days[] = {{2004, 3, 28, 1, 59, 58}, {2004, 3, 28, 2, 30, 0},
                           {2004, 10, 31, 2, 30, 0}, {2004, 10, 31, 3, 0, 2},
                           {1980, 1, 1, 0, 0, 0},    {2107, 12, 31, 23, 59, 58}};
  for (int east : {0, 60, 120, -300}) {
    for (const DateTime& day : days) {
      const auto stamp = FatStampOf(day, east);
      ASSERT_TRUE(stamp);
      EXPECT_EQ(FatDosTimeOf(*stamp, east), ToDos(day)) << east << " " << day.month << "/" << day.hour;
    }
    for (int month = 1; month <= 12; ++month) {
      const DateTime day{2004, month, 15, 12, 0, 0};
      EXPECT_EQ(FatDosTimeOf(*FatStampOf(day, east), east), ToDos(day)) << east << " " << month;
    }
  }
}

TEST_F(FatTimeInBerlin, TheStampIsTheDateTimeAtTheOffsetNotTheLocalTime) {
  // 09:00 in July is 07:00 UTC by Berlin's rules; FAT at +60 takes it as
  // 08:00 UTC, at 0 as 09:00 UTC.
  const DateTime july{2004, 7, 20, 9, 0, 0};
  const time_t nineUtc = 1090314000;
  EXPECT_EQ(*FatStampOf(july, 60), nineUtc - 3600);
  EXPECT_EQ(*FatStampOf(july, 0), nineUtc);
}

TEST(FatTime, ASecondBetweenStepsReadsAsTheStepBelowAndTheRangeIsDos) {
  const time_t even = *FatStampOf({2004, 1, 20, 9, 0, 2}, 0);
  EXPECT_EQ(FatDosTimeOf(even + 1, 0), ToDos({2004, 1, 20, 9, 0, 2}));
  EXPECT_EQ(FatDosTimeOf(0, 0), ToDos(DosMin()));
  EXPECT_EQ(FatDosTimeOf(*FatStampOf({2110, 1, 1, 0, 0, 0}, 0), 0), ToDos(DosMax()));
}

}  // namespace
}  // namespace platform::posix
