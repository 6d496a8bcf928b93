/*
 * Checks conversion between DateTime and the packed DOS date-time, whose seconds count in steps of
 * two and whose years run from 1980 to 2107, with values outside clamped to DosMin or DosMax. Also
 * checks FormatDateTime, which fills yyyy, mm, dd, hh, nn and ss into any surrounding text, CP932
 * included.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DateTime, DosRoundTrip) {
  DateTime dt{2004, 1, 24, 10, 15, 30};
  DosDateTime dos = ToDos(dt);
  // The high half holds year minus 1980 from bit 9, month from bit 5 and day in bits 0 to 4:
  // (24<<9)|(1<<5)|24 for 2004-01-24.
  EXPECT_EQ(static_cast<std::uint32_t>(dos) >> 16, ((2004u - 1980u) << 9) | (1u << 5) | 24u);
  // Seconds are stored halved, so 30 is packed as 15.
  EXPECT_EQ(static_cast<std::uint32_t>(dos) & 0xFFFF, (10u << 11) | (15u << 5) | 15u);
  EXPECT_EQ(FromDos(dos), dt);
}

TEST(DateTime, OddSecondsRoundDown) {
  EXPECT_EQ(FromDos(ToDos({2020, 6, 1, 12, 0, 59})), (DateTime{2020, 6, 1, 12, 0, 58}));
}

TEST(DateTime, ClampsToTheDosRange) {
  EXPECT_EQ(FromDos(ToDos({1970, 1, 1, 0, 0, 0})), DosMin());
  EXPECT_EQ(FromDos(ToDos({1979, 12, 31, 23, 59, 59})), DosMin());
  EXPECT_EQ(FromDos(ToDos({2108, 1, 1, 0, 0, 0})), DosMax());
  EXPECT_EQ(FromDos(ToDos({2107, 12, 31, 23, 59, 59})), DosMax());
  EXPECT_EQ(DosMin(), (DateTime{1980, 1, 1, 0, 0, 0}));
  // Second 58 is the last, because the halved field can only give even seconds.
  EXPECT_EQ(DosMax(), (DateTime{2107, 12, 31, 23, 59, 58}));
  EXPECT_EQ(FromDos(ToDos(DosMax())), DosMax());
}

TEST(DateTime, FormatsThePartsPatterns) {
  // "mm" after "hh" gives minutes (15), elsewhere the month (01).
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd / hh:mm:ss", {2004, 1, 24, 10, 15, 30}),
            "2004-01-24 / 10:15:30");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:mm:ss", {2004, 1, 20, 9, 0, 0}),
            "2004-01-20 09:00:00");
  EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", {1999, 12, 31, 23, 5, 0}), "1999/12/31 23:05");
  EXPECT_EQ(FormatDateTime("日付 yyyy年mm月dd日", {2004, 2, 3, 0, 0, 0}), "日付 2004年02月03日");
}

}  // namespace
}  // namespace platform
