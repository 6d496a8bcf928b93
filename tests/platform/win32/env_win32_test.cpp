// The Win32 Env under Wine: error codes, sharing, attributes, listings and
// times across daylight saving, as Windows itself gives them.
#include <gtest/gtest.h>

#include <windows.h>
#undef DeleteFile

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "held_file.h"
#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/win32/file_times.h"
#include "platform/win32/listing.h"
#include "temp_drives.h"

namespace {

using namespace platform;
using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::WriteHostFile;

// Maps drive E: for each test; env() is the process-wide Env that every test goes through.
class Win32EnvTest : public ::testing::Test {
 protected:
  void SetUp() override { drives.Map('e'); }
  Env* env() { return Env::Default(); }
  // Time of the first entry FindFirst lists for path, or -1 when nothing is listed.
  DosDateTime Listed(const std::string& path) {
    auto list = env()->FindFirst(path, faAnyFile);
    FindData e;
    return list && list->Next(&e) ? e.Time : -1;
  }
  // Names of every entry matching pattern and mask, in listing order; an empty vector when
  // FindFirst finds nothing.
  std::vector<std::string> Names(const std::string& pattern, std::int32_t mask) {
    std::vector<std::string> names;
    auto list = env()->FindFirst(pattern, mask);
    FindData e;
    while (list && list->Next(&e)) names.push_back(e.Name);
    return names;
  }
  TempDrives drives;
};

TEST_F(Win32EnvTest, FileRoundTripAndHandleErrors) {
  std::int32_t h = env()->FileCreate("E:\\表.bin", Share::Exclusive);
  ASSERT_GT(h, 0);
  EXPECT_EQ(env()->FileWrite(h, "hello world", 11), 11);
  // Seeking to 5 and truncating cuts the 11 bytes to 5, so End reports 5 and reads give 5 bytes,
  // then 0.
  EXPECT_EQ(env()->FileSeek(5, h, SeekOrigin::Begin), 5);
  EXPECT_TRUE(env()->FileTruncate(h));
  EXPECT_EQ(env()->FileSeek(0, h, SeekOrigin::End), 5);
  EXPECT_EQ(env()->FileSeek(0, h, SeekOrigin::Begin), 0);
  char buf[16];
  EXPECT_EQ(env()->FileRead(h, buf, sizeof buf), 5);
  EXPECT_EQ(env()->FileRead(h, buf, sizeof buf), 0);
  EXPECT_TRUE(env()->FileClose(h));
  EXPECT_EQ(ReadHostFile(drives.Host('e', "\xE8\xA1\xA8.bin")), "hello");
  // A second close of the same handle fails with code 6, and so does a read on the closed handle.
  EXPECT_FALSE(env()->FileClose(h));
  EXPECT_EQ(env()->LastError(), 6);
  EXPECT_EQ(env()->FileRead(h, buf, 1), -1);
  EXPECT_EQ(env()->LastError(), 6);
}

TEST_F(Win32EnvTest, ErrorCodes) {
  testing_support::MakeHostDirs(drives.Host('e', "dir"));
  struct Case {
    std::string path;
    int code;
  };
  // Each path fails to open with its own code: missing file, missing folder, a folder, unmapped
  // drive, a lone lead byte, and a relative name, which gets the missing-folder code.
  const Case cases[] = {
      {"E:\\missing", 2},
      {"E:\\nodir\\missing", 3},
      {"E:\\dir", 5},
      {"Q:\\a", 21},
      {"E:\\\x81", 123},  // a lead byte alone
      {"relative", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(env()->FileOpen(c.path, Access::Read, Share::DenyWrite), -1) << c.path;
    EXPECT_EQ(env()->LastError(), c.code) << c.path;
  }
  EXPECT_EQ(env()->FileCreate("E:\\nodir\\new", Share::Exclusive), -1);
  EXPECT_EQ(env()->LastError(), 3);
  // An unmapped drive is Unknown, and asking for its space fails with the same code as opening a
  // file on it.
  EXPECT_EQ(env()->KindOfDrive('q'), DriveKind::Unknown);
  EXPECT_FALSE(env()->GetDiskSpace('q', nullptr));
  EXPECT_EQ(env()->LastError(), 21);
  DiskSpace s;
  ASSERT_TRUE(env()->GetDiskSpace('e', &s));
  EXPECT_GT(s.totalClusters, 0u);
}

TEST_F(Win32EnvTest, SharingViolations) {
  WriteHostFile(drives.Host('e', "held"), "data");
  struct Case {
    Access a1;
    Share s1;
    Access a2;
    Share s2;
    bool shares;
  };
  // Only two reads that both deny writing share. An exclusive handle refuses a second open, and a
  // read-write open clashes with a deny-write handle in either order.
  const Case cases[] = {
      {Access::Read, Share::DenyWrite, Access::Read, Share::DenyWrite, true},
      {Access::Read, Share::Exclusive, Access::Read, Share::DenyWrite, false},
      {Access::Read, Share::DenyWrite, Access::ReadWrite, Share::DenyWrite, false},
      {Access::ReadWrite, Share::DenyWrite, Access::Read, Share::DenyWrite, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::int32_t h1 = env()->FileOpen("E:\\held", c.a1, c.s1);
    ASSERT_GT(h1, 0) << i;
    std::int32_t h2 = env()->FileOpen("E:\\held", c.a2, c.s2);
    EXPECT_EQ(h2 > 0, c.shares) << i;
    if (h2 > 0) env()->FileClose(h2);
    else EXPECT_EQ(env()->LastError(), 32) << i;
    // A held file is never emptied by a create.
    EXPECT_EQ(env()->FileCreate("E:\\held", Share::Exclusive), -1) << i;
    EXPECT_EQ(env()->LastError(), 32) << i;
    EXPECT_TRUE(env()->FileClose(h1));
  }
  EXPECT_EQ(ReadHostFile(drives.Host('e', "held")), "data");
}

// Another program's handle without sharing refuses every open, and no
// create or replace empties the file under it.
TEST_F(Win32EnvTest, AFileAnotherProcessHoldsIsASharingViolation) {
  WriteHostFile(drives.Host('e', "held"), "data");
  WriteHostFile(drives.Host('e', "new"), "fresh");
  {
    // HeldFile keeps the host file open without sharing for the rest of this block.
    const testing_support::HeldFile held(drives.Host('e', "held"));
    for (const Access access : {Access::Read, Access::ReadWrite}) {
      EXPECT_EQ(env()->FileOpen("E:\\held", access, Share::DenyWrite), -1);
      EXPECT_EQ(env()->LastError(), 32);
    }
    EXPECT_EQ(env()->FileCreate("E:\\held", Share::Exclusive), -1);
    EXPECT_EQ(env()->LastError(), 32);
    // Replacing onto the held file fails with the same sharing code and leaves it in place.
    EXPECT_FALSE(env()->FileReplace("E:\\new", "E:\\held"));
    EXPECT_EQ(env()->LastError(), 32);
    EXPECT_TRUE(env()->FileExists("E:\\held"));
  }
  EXPECT_EQ(ReadHostFile(drives.Host('e', "held")), "data");
}

TEST_F(Win32EnvTest, AttributesAsWindowsKeepsThem) {
  WriteHostFile(drives.Host('e', "f"), "x");
  const std::int32_t cases[] = {faReadOnly, faHidden, faSysFile, faHidden | faSysFile | faReadOnly};
  for (std::int32_t attr : cases) {
    ASSERT_TRUE(env()->FileSetAttr("E:\\f", attr)) << attr;
    // Only the three bits under test are compared, since the read-back value may carry others such
    // as faArchive.
    EXPECT_EQ(env()->FileGetAttr("E:\\f") & (faReadOnly | faHidden | faSysFile), attr) << attr;
    // Windows replaces neither a read-only nor a hidden or system file.
    EXPECT_EQ(env()->FileCreate("E:\\f", Share::Exclusive), -1) << attr;
    EXPECT_EQ(env()->LastError(), 5) << attr;
  }
  // Setting 0 clears all three bits and leaves the contents as they were.
  ASSERT_TRUE(env()->FileSetAttr("E:\\f", 0));
  EXPECT_EQ(env()->FileGetAttr("E:\\f") & (faReadOnly | faHidden | faSysFile), 0);
  EXPECT_EQ(ReadHostFile(drives.Host('e', "f")), "x");
}

TEST_F(Win32EnvTest, ListingOrderMaskAndNames) {
  for (const char* name : {"b.txt", "A.txt", "c"}) WriteHostFile(drives.Host('e', std::string("sub/") + name), "1");
  testing_support::MakeHostDirs(drives.Host('e', "sub/dir"));
  ASSERT_TRUE(env()->FileSetAttr("E:\\sub\\c", faHidden));
  // Entries come in name order with case ignored, "." and ".." included, and faAnyFile shows the
  // hidden file and the folder.
  EXPECT_EQ(Names("E:\\sub\\*.*", faAnyFile),
            (std::vector<std::string>{".", "..", "A.txt", "b.txt", "c", "dir"}));
  // faArchive alone leaves out the dot entries, the folder and the hidden c.
  EXPECT_EQ(Names("E:\\sub\\*.*", faArchive), (std::vector<std::string>{"A.txt", "b.txt"}));
  EXPECT_EQ(Names("E:\\*", faAnyFile), (std::vector<std::string>{"sub"}));  // no dots at a root
  // A pattern with no match gives nullptr and code 2; a missing folder gives nullptr and code 3.
  EXPECT_EQ(env()->FindFirst("E:\\sub\\*.zip", faAnyFile), nullptr);
  EXPECT_EQ(env()->LastError(), 2);
  EXPECT_EQ(env()->FindFirst("E:\\none\\*.*", faAnyFile), nullptr);
  EXPECT_EQ(env()->LastError(), 3);

  // U+00E9 has no CP932 form: listed, found and opened under its form.
  WriteHostFile(drives.Host('e', "u/caf\xC3\xA9"), "1");
  // The name is listed in its placeholder form, and a lookup by that form matches with case
  // ignored, even inside the form.
  EXPECT_EQ(Names("E:\\u\\*", faAnyFile & ~faDirectory), std::vector<std::string>{"caf〓U+00E9〓"});
  EXPECT_EQ(Names("E:\\u\\CAF〓u+00e9〓", faAnyFile), std::vector<std::string>{"caf〓U+00E9〓"});
  const std::int32_t h = env()->FileOpen("E:\\u\\caf〓U+00E9〓", Access::Read, Share::DenyWrite);
  EXPECT_GT(h, 0);
  EXPECT_TRUE(env()->FileClose(h));
}

// FindNextFile as on a failing disk: after `findsLeft` entries it fails
// with ERROR_IO_DEVICE rather than ERROR_NO_MORE_FILES.
int findsLeft = 0;
// Lets findsLeft calls through to FindNextFileW, then fails every later call with ERROR_IO_DEVICE.
int FailingFindNext(void* find, void* found) {
  if (findsLeft-- > 0)
    return FindNextFileW(static_cast<HANDLE>(find), static_cast<WIN32_FIND_DATAW*>(found));
  SetLastError(ERROR_IO_DEVICE);
  return FALSE;
}

TEST_F(Win32EnvTest, AListingThatBreaksOffTellsItsError) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    WriteHostFile(drives.Host('e', std::string("sub/") + name), "1");
  // Swaps the listing's FindNextFile call for the failing one; PutBack restores the real call when
  // the test ends, even after a failed ASSERT.
  const win32::FindNextCall real = win32::SetFindNextCall(FailingFindNext);
  struct PutBack {
    win32::FindNextCall call;
    ~PutBack() { win32::SetFindNextCall(call); }
  } putBack{real};

  // The first match, then the failure: that one entry and the error.
  findsLeft = 0;
  auto listing = env()->FindFirst("E:\\sub\\*.txt", faAnyFile);
  ASSERT_TRUE(listing);
  FindData entry;
  std::vector<std::string> names;
  while (listing->Next(&entry)) names.push_back(entry.Name);
  EXPECT_EQ(names.size(), 1u);
  // Error() separates a listing that broke off from one read to its end.
  EXPECT_EQ(listing->Error(), kErrIoDevice);

  // Nothing fit the mask before the failure: the error, not "not found".
  findsLeft = 1;  // "." and ".." only, which files alone leave out
  // Since nothing was returned, FindFirst gives nullptr and LastError holds the I/O code rather
  // than a not-found code.
  EXPECT_EQ(env()->FindFirst("E:\\sub\\*.*", faArchive), nullptr);
  EXPECT_EQ(env()->LastError(), kErrIoDevice);

  // Read to its end: no error.
  findsLeft = 100;
  // 100 is more calls than the five entries need, so the listing ends normally.
  listing = env()->FindFirst("E:\\sub\\*.*", faAnyFile);
  ASSERT_TRUE(listing);
  names.clear();
  while (listing->Next(&entry)) names.push_back(entry.Name);
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(listing->Error(), 0);
}

TEST_F(Win32EnvTest, ReplaceRenamesOverAFileUnlessItIsHeldOrReadOnly) {
  WriteHostFile(drives.Host('e', "new"), "fresh");
  WriteHostFile(drives.Host('e', "old"), "stale");
  // Replace overwrites an existing target and the source name is gone afterwards.
  ASSERT_TRUE(env()->FileReplace("E:\\new", "E:\\old"));
  EXPECT_EQ(ReadHostFile(drives.Host('e', "old")), "fresh");
  EXPECT_FALSE(env()->FileExists("E:\\new"));
  // A missing target is a plain rename.
  ASSERT_TRUE(env()->FileReplace("E:\\old", "E:\\other"));
  EXPECT_EQ(ReadHostFile(drives.Host('e', "other")), "fresh");

  WriteHostFile(drives.Host('e', "new"), "fresh");
  // A deny-write handle on the target makes the replace fail with code 32.
  const std::int32_t held = env()->FileOpen("E:\\other", Access::Read, Share::DenyWrite);
  ASSERT_GT(held, 0);
  EXPECT_FALSE(env()->FileReplace("E:\\new", "E:\\other"));
  EXPECT_EQ(env()->LastError(), 32);
  ASSERT_TRUE(env()->FileClose(held));

  // A read-only target makes the replace fail with code 5.
  ASSERT_TRUE(env()->FileSetAttr("E:\\other", faReadOnly));
  EXPECT_FALSE(env()->FileReplace("E:\\new", "E:\\other"));
  EXPECT_EQ(env()->LastError(), 5);
  // Both files are as they were.
  EXPECT_EQ(ReadHostFile(drives.Host('e', "new")), "fresh");
  // Clears the attribute without checking the result.
  env()->FileSetAttr("E:\\other", 0);
}

TEST_F(Win32EnvTest, FolderIdentityIsTheSameThroughEveryPath) {
  testing_support::MakeHostDirs(drives.Host('e', "dir/sub"));
  testing_support::MakeHostDirs(drives.Host('e', "other"));
  WriteHostFile(drives.Host('e', "file"), "x");
  // f: leads to the same folder as e:.
  drives.MapTo('f', drives.Host('e'), DriveKind::Fixed);
  FolderId direct, throughDots, throughF, other;
  ASSERT_TRUE(env()->FolderIdentity("E:\\dir", &direct));
  ASSERT_TRUE(env()->FolderIdentity("E:\\dir\\sub\\..", &throughDots));
  ASSERT_TRUE(env()->FolderIdentity("F:\\DIR", &throughF));
  ASSERT_TRUE(env()->FolderIdentity("E:\\other", &other));
  // The same folder gives equal ids through ".." and through another drive letter in other case; a
  // different folder gives a different id.
  EXPECT_EQ(direct, throughDots);
  EXPECT_EQ(direct, throughF);
  EXPECT_FALSE(direct == other);

  // A file is not a folder and gives code 3, while a missing name gives 2.
  EXPECT_FALSE(env()->FolderIdentity("E:\\file", &other));
  EXPECT_EQ(env()->LastError(), 3);
  EXPECT_FALSE(env()->FolderIdentity("E:\\none", &other));
  EXPECT_EQ(env()->LastError(), 2);
}

TEST_F(Win32EnvTest, InfoOfAnOpenFile) {
  WriteHostFile(drives.Host('e', "f"), "12345");
  const DateTime when{2010, 7, 1, 8, 30, 14};
  // Sets the modification time on the host side, so the Env has to read it back itself.
  testing_support::SetHostMTime(drives.Host('e', "f"), when);
  const std::int32_t h = env()->FileOpen("E:\\f", Access::Read, Share::DenyWrite);
  ASSERT_GT(h, 0);
  DosDateTime time = 0;
  std::int64_t size = 0;
  ASSERT_TRUE(env()->FileGetInfo(h, &time, &size, nullptr));
  // On an open handle FileGetInfo gives the local time as set and the size; on a closed handle it
  // fails with code 6.
  EXPECT_EQ(FromDos(time), when);
  EXPECT_EQ(size, 5);
  EXPECT_TRUE(env()->FileClose(h));
  EXPECT_FALSE(env()->FileGetInfo(h, &time, &size, nullptr));
  EXPECT_EQ(env()->LastError(), 6);
}

TEST_F(Win32EnvTest, SizesAbove4GiBAreWhole) {
  // Sparse on the Linux side: the length is set, nothing written.
  const std::int32_t h = env()->FileCreate("E:\\big", Share::Exclusive);
  ASSERT_GT(h, 0);
  // Seeking one byte past 4 GiB and truncating sets the length to 4294967297, which needs more
  // than 32 bits.
  ASSERT_EQ(env()->FileSeek((4LL << 30) + 1, h, SeekOrigin::Begin), (4LL << 30) + 1);
  ASSERT_TRUE(env()->FileTruncate(h));
  // Both files get the same time, so their listed times can be compared.
  ASSERT_TRUE(env()->FileSetDate(h, ToDos({2010, 7, 1, 8, 30, 14})));
  ASSERT_TRUE(env()->FileClose(h));
  WriteHostFile(drives.Host('e', "one"), "1");
  testing_support::SetHostMTime(drives.Host('e', "one"), {2010, 7, 1, 8, 30, 14});
  auto list = env()->FindFirst("E:\\*.*", faAnyFile);
  ASSERT_NE(list, nullptr);
  FindData big, one;
  // A root listing has no dot entries, so big and one are the first two entries.
  ASSERT_TRUE(list->Next(&big));
  ASSERT_TRUE(list->Next(&one));
  EXPECT_EQ(big.Name, "big");
  // Size keeps the bits above 32.
  EXPECT_EQ(big.Size, (4LL << 30) + 1);
  EXPECT_EQ(one.Name, "one");
  EXPECT_EQ(one.Size, 1);
  EXPECT_EQ(one.Time, big.Time);
}

TEST_F(Win32EnvTest, ADriveLockLeavesNoFileBehind) {
  {
    const std::unique_ptr<DriveLock> lock = env()->LockDrive('e');
    ASSERT_NE(lock, nullptr);
    // While held, the lock shows as a hidden file on the drive.
    EXPECT_EQ(env()->FileGetAttr("E:\\~mvlock.tmp"), faHidden | faArchive);
  }
  // Releasing the lock deletes the file.
  EXPECT_FALSE(env()->FileExists("E:\\~mvlock.tmp"));
  EXPECT_EQ(env()->LastError(), kErrFileNotFound);
}

// Windows' own tables: "\" is 0x5C both ways; U+00A5 has no CP932 form.
TEST(Win32Cp932, WindowsTables) {
  std::string out;
  EXPECT_TRUE(cp932::FromUtf8("\\", &out));
  EXPECT_EQ(out, "\\");
  // FromUtf8 returns false for a character with no form, while FromUtf8Lossy puts '?' in its
  // place.
  EXPECT_FALSE(cp932::FromUtf8("\xC2\xA5", &out));
  EXPECT_EQ(cp932::FromUtf8Lossy("a\xC2\xA5" "b"), "a?b");
  // A 0x5C second byte stays part of its two-byte character and does not come out as a backslash.
  EXPECT_TRUE(cp932::ToUtf8("\x95\x5C", &out));
  EXPECT_EQ(out, "\xE8\xA1\xA8");
}

// True when the zone has both a daylight bias and a start month; tz is filled for the callers'
// bias arithmetic.
bool KeepsDaylightSaving(TIME_ZONE_INFORMATION* tz) {
  GetTimeZoneInformation(tz);
  return tz->DaylightBias != 0 && tz->DaylightDate.wMonth != 0;
}

// A winter and a summer noon; the tests pick the daylight bias for month 7 and the standard bias
// otherwise.
const DateTime kWinter{2021, 1, 15, 12, 0, 0}, kSummer{2021, 7, 15, 12, 0, 0};

// With a zone that keeps daylight saving, a winter and a summer time both
// read back as set, and the UTC stored is the one of each date's own rule.
TEST_F(Win32EnvTest, TimesAcrossDaylightSaving) {
  TIME_ZONE_INFORMATION tz;
  if (!KeepsDaylightSaving(&tz)) GTEST_SKIP() << "the time zone keeps no daylight saving (set TZ)";
  const DateTime winter = kWinter, summer = kSummer;
  for (const DateTime& local : {winter, summer}) {
    std::int32_t h = env()->FileCreate("E:\\t", Share::Exclusive);
    ASSERT_GT(h, 0);
    // FileSetDate takes a local time, and the listing must give it back unchanged.
    ASSERT_TRUE(env()->FileSetDate(h, ToDos(local)));
    ASSERT_TRUE(env()->FileClose(h));
    auto list = env()->FindFirst("E:\\t", faAnyFile);
    ASSERT_NE(list, nullptr);
    FindData e;
    ASSERT_TRUE(list->Next(&e));
    EXPECT_EQ(FromDos(e.Time), local);

    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(L"E:\\t", GetFileExInfoStandard, &data));
    SYSTEMTIME utc;
    FileTimeToSystemTime(&data.ftLastWriteTime, &utc);
    // UTC is local time plus the bias in minutes; e.g. Bias -60 and DaylightBias -60 give -120, so
    // local 12:00 in July is stored as 10:00 UTC.
    const LONG bias = tz.Bias + (local.month == 7 ? tz.DaylightBias : tz.StandardBias);
    EXPECT_EQ(utc.wHour * 60 + utc.wMinute, 12 * 60 + bias) << local.month;
    // Clears the attributes before the next pass's FileCreate on the same name, which Windows
    // refuses on hidden, system or read-only files.
    env()->FileSetAttr("E:\\t", 0);
  }
}

// The other way: a UTC written by someone else reads, in the listing and on
// an open file, as the local time of its own date's rule, so a run in one
// season sees the times a run in the other left.
TEST_F(Win32EnvTest, StoredUtcReadsWithTheRuleOfItsOwnDate) {
  TIME_ZONE_INFORMATION tz;
  if (!KeepsDaylightSaving(&tz)) GTEST_SKIP() << "the time zone keeps no daylight saving (set TZ)";
  for (const DateTime& local : {kWinter, kSummer}) {
    SCOPED_TRACE(local.month);
    WriteHostFile(drives.Host('e', "t"), "x");
    const LONG bias = tz.Bias + (local.month == 7 ? tz.DaylightBias : tz.StandardBias);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(local.year);
    st.wMonth = static_cast<WORD>(local.month);
    st.wDay = static_cast<WORD>(local.day);
    st.wHour = static_cast<WORD>(local.hour);
    FILETIME asIfUtc;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &asIfUtc));
    ULARGE_INTEGER t{{asIfUtc.dwLowDateTime, asIfUtc.dwHighDateTime}};
    // Reads the local wall time as if it were UTC, then adds the bias in 100-ns ticks, 600,000,000
    // per minute. A negative bias wraps in the unsigned cast, so the addition subtracts; e.g. -120
    // takes off 72,000,000,000 ticks.
    t.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(bias) * 60 * 10000000);
    const FILETIME utc{t.LowPart, t.HighPart};
    // Sets the time directly through Win32, outside the Env, as another program would.
    HANDLE f = CreateFileW(L"E:\\t", FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(f, nullptr, nullptr, &utc));
    CloseHandle(f);

    // Both the listing and FileGetInfo on an open handle must give back the original local time.
    EXPECT_EQ(FromDos(Listed("E:\\t")), local);
    const std::int32_t h = env()->FileOpen("E:\\t", Access::Read, Share::DenyWrite);
    ASSERT_GT(h, 0);
    DosDateTime open = 0;
    std::int64_t size = 0;
    ASSERT_TRUE(env()->FileGetInfo(h, &open, &size, nullptr));
    EXPECT_EQ(FromDos(open), local);
    EXPECT_TRUE(env()->FileClose(h));
  }
}

// FAT, FAT32 and exFAT keep the wall-clock value, which the system converts
// with the offset of now: what is set reads back unchanged in either season.
// (Wine makes every drive one that stores UTC, so only the conversion shows.)
TEST(Win32FileTimes, LocalTimeDrivesReadBackWhatWasSet) {
  for (const DateTime& local : {kWinter, kSummer}) {
    std::uint64_t fileTime = 0;
    // Converting with the LocalTime rule and back through DosTimeOf must return the same DOS time
    // in both seasons.
    ASSERT_TRUE(win32::FileTimeOf(ToDos(local), win32::TimeKeeping::LocalTime, &fileTime));
    EXPECT_EQ(FromDos(win32::DosTimeOf(fileTime, win32::TimeKeeping::LocalTime)), local)
        << local.month;
  }
}

}  // namespace
