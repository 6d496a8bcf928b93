/*
 * Tests StringList, which splits text into lines at CR LF, CR or LF and joins them again with CR
 * LF after every line, both in memory and in file round trips on a temporary drive E:. The file
 * tests go through Env::Default(). ScopedEnv installs wrappers such as FailingEnv and SaveFaults
 * that make chosen calls fail or write short. The tests then check the exception type, its
 * message, and that the file on disk keeps its old bytes. A save works through a sibling file
 * named with ".new", which SaveFaults tells apart by that suffix.
 */
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "scoped_env.h"
#include "temp_drives.h"

namespace platform {
namespace {

using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::WriteHostFile;
using Lines = std::vector<std::string>;

// Runs text through SetText and returns the parsed lines, so each expectation below reads as input
// and resulting lines.
Lines Split(const std::string& text) {
  StringList l;
  l.SetText(text);
  return l.Lines();
}

TEST(StringList, LineEndRules) {
  EXPECT_EQ(Split(""), Lines{});
  EXPECT_EQ(Split("a"), Lines{"a"});
  EXPECT_EQ(Split("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  // A final line end adds no empty last line, so "a\r\n" is one line, yet "\r\n" alone still
  // yields one empty line.
  EXPECT_EQ(Split("a\r\n"), Lines{"a"});
  EXPECT_EQ(Split("\r\n"), Lines{""});
  // An empty line between two line ends is kept as "".
  EXPECT_EQ(Split("a\n\nb\r\n"), (Lines{"a", "", "b"}));
  // LF followed by CR is two line ends, not one: the LF ends "a" and the CR ends an empty second
  // line.
  EXPECT_EQ(Split("a\n\r"), (Lines{"a", ""}));
  // A NUL is a byte of its line like any other.
  EXPECT_EQ(Split(std::string("a\r\nb\0c\r\nd", 9)), (Lines{"a", std::string("b\0c", 3), "d"}));
  // The strings are built with explicit lengths so the NULs reach SetText; a leading NUL does not
  // cut the text short.
  EXPECT_EQ(Split(std::string("\0abc", 4)), Lines{std::string("\0abc", 4)});
  // Three NULs and an LF give two lines: the NUL pair, then the last NUL as a line of its own with
  // no line end.
  EXPECT_EQ(Split(std::string("\0\0\n\0", 4)), (Lines{std::string(2, '\0'), std::string(1, '\0')}));
}

TEST(StringList, TextEndsEveryLineWithCrLf) {
  StringList l;
  l.Add("CMT=コメント");
  l.Add("");
  // Text() ends every line with CR LF, the empty last one included, so two lines give two CR LF
  // pairs.
  EXPECT_EQ(l.Text(), "CMT=コメント\r\n\r\n");
}

TEST(StringList, BadIndexes) {
  StringList l;
  l.Add("a");
  EXPECT_EQ(l.Get(0), "a");
  EXPECT_THROW(l.Get(1), EListError);
  // A negative index throws as well as one past the end.
  EXPECT_THROW(l.Get(-1), EListError);
  EXPECT_THROW(l.Put(1, "x"), EListError);
  EXPECT_THROW(l.Delete(5), EListError);
  try {
    l.Delete(5);
  } catch (const EListError& e) {
    // The message carries the bad index in parentheses.
    EXPECT_STREQ(e.what(), "リストのインデックスが範囲を超えています (5)");
  }
  // Insert takes an index up to Count(), so 1 appends to the one-line list and 0 prepends; on the
  // resulting three lines, 4 is out of range.
  l.Insert(1, "b");
  l.Insert(0, "z");
  EXPECT_THROW(l.Insert(4, "x"), EListError);
  EXPECT_EQ(l.Lines(), (Lines{"z", "a", "b"}));
  l.Put(1, "A");
  l.Delete(0);
  EXPECT_EQ(l.Lines(), (Lines{"A", "b"}));
}

// Maps a temporary host folder as drive E: and keeps its host path in e, so tests write with host
// paths and the list works through "E:\\" paths.
class StringListFileTest : public ::testing::Test {
 protected:
  void SetUp() override { e = drives.Map('e'); }
  TempDrives drives;
  std::string e;
};

TEST_F(StringListFileTest, LoadAndSave) {
  WriteHostFile(e + "/Muravelt.txt", "CMT=メモ\r\nDIR=C:\\Work\nlast");
  StringList l;
  l.Add("old");
  // Loading replaces what the list held ("old" is gone); the file mixes CR LF, a bare LF and a
  // last line without an end.
  l.LoadFromFile("E:\\Muravelt.txt");
  EXPECT_EQ(l.Lines(), (Lines{"CMT=メモ", "DIR=C:\\Work", "last"}));
  l.SaveToFile("E:\\Muravelt.txt");
  // Saving puts CR LF after each line, so the bare LF and the open last line both come back as CR
  // LF.
  EXPECT_EQ(ReadHostFile(e + "/Muravelt.txt"), "CMT=メモ\r\nDIR=C:\\Work\r\nlast\r\n");
  WriteHostFile(e + "/empty.txt", "");
  l.LoadFromFile("E:\\empty.txt");
  // An empty file loads as zero lines.
  EXPECT_EQ(l.Count(), 0);
  StringList none;
  none.SaveToFile("E:\\none.txt");
  // An empty list saves as an empty file, not as a single CR LF.
  EXPECT_EQ(ReadHostFile(e + "/none.txt"), "");
}

TEST_F(StringListFileTest, SavingALoadedFileKeepsEveryByteOfItsLines) {
  // Every byte but CR and LF, a NUL and a 0x1A among them, with each line end.
  std::string bytes;
  // bytes holds the 254 values other than CR and LF as one line, so neither 0x1A nor NUL may end
  // the text or cut a line.
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
  using namespace std::string_literals;
  const std::string nul = "DIR=C:\\a\0b"s;
  // The line ends are LF, CR, CR LF and then none, and several lines contain a NUL.
  WriteHostFile(e + "/Muravelt.txt", nul + "\n" + bytes + "\r" + nul + "\r\nlast" + nul);
  StringList l;
  l.LoadFromFile("E:\\Muravelt.txt");
  EXPECT_EQ(l.Lines(), (Lines{nul, bytes, nul, "last" + nul}));
  l.SaveToFile("E:\\Muravelt.txt");
  // Every line end comes back as CR LF and no byte inside a line changes.
  EXPECT_EQ(ReadHostFile(e + "/Muravelt.txt"),
            nul + "\r\n" + bytes + "\r\n" + nul + "\r\nlast" + nul + "\r\n");
}

TEST_F(StringListFileTest, OpenFailures) {
  StringList l;
  try {
    l.LoadFromFile("E:\\missing.txt");
    // FAIL() is reached only when no EFOpenError was thrown.
    FAIL();
  } catch (const EFOpenError& err) {
    std::string text = err.what();
    EXPECT_NE(text.find("E:\\missing.txt"), std::string::npos);
    // The message names the path and ends with a parenthesised reason.
    EXPECT_EQ(text.back(), ')');
  }
  WriteHostFile(e + "/held.txt", "x");
  // An exclusive handle blocks both the load's open and the save's create; the load reports
  // EFOpenError and the save reports EFCreateError.
  std::int32_t h = Env::Default()->FileOpen("E:\\held.txt", Access::Read, Share::Exclusive);
  ASSERT_GT(h, 0);
  EXPECT_THROW(l.LoadFromFile("E:\\held.txt"), EFOpenError);
  EXPECT_THROW(l.SaveToFile("E:\\held.txt"), EFCreateError);
  Env::Default()->FileClose(h);
  // A missing folder fails the create too.
  EXPECT_THROW(l.SaveToFile("E:\\nodir\\x.txt"), EFCreateError);
}

TEST_F(StringListFileTest, AFileBeyondTheLimitIsRefused) {
  const std::string line = "DIR=C:\\" + std::string(1000, 'x') + "\r\n";
  // Adds whole 1009-byte lines while they fit in kMaxFileSize, then pads with 'y' to exactly the
  // limit; the padding becomes one last line without an end.
  std::string text;
  while (text.size() + line.size() <= StringList::kMaxFileSize) text += line;
  text.resize(StringList::kMaxFileSize, 'y');
  WriteHostFile(e + "/Muravelt.txt", text);
  StringList l;
  l.LoadFromFile("E:\\Muravelt.txt");
  // A file of exactly kMaxFileSize still loads. With the 1 MiB the message names, 1048576 / 1009
  // gives 1039 whole lines plus the padding line.
  EXPECT_EQ(l.Count(), static_cast<int>(StringList::kMaxFileSize / line.size()) + 1);

  // One byte over the limit is refused with EFileTooLarge, and the list keeps what it held before
  // the load (checked below).
  WriteHostFile(e + "/Muravelt.txt", text + "y");
  l.Clear();
  l.Add("kept");
  try {
    l.LoadFromFile("E:\\Muravelt.txt");
    ADD_FAILURE() << "no error";
  } catch (const EFileTooLarge& error) {
    EXPECT_STREQ(error.what(), "ファイル E:\\Muravelt.txt は 1 MiB を超えているため読み込めません");
  }
  EXPECT_EQ(l.Lines(), Lines{"kept"});
}

// Reads fail with -1 while failRead is set and otherwise report end of file; each write passes at
// most 4 bytes on, so any longer write comes back short.
class FailingEnv : public EnvWrapper {
 public:
  using EnvWrapper::EnvWrapper;
  std::int32_t FileRead(std::int32_t, void*, std::int32_t) override { return failRead ? -1 : 0; }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    return EnvWrapper::FileWrite(h, b, n > 4 ? 4 : n);
  }
  // Set by default, so a load's first read fails.
  bool failRead = true;
};

TEST_F(StringListFileTest, ReadAndWriteFailures) {
  WriteHostFile(e + "/f.txt", "abc\r\n");
  FailingEnv failing(Env::Default());
  {
    testing_support::ScopedEnv installed(&failing);
    StringList l;
    // A failed read surfaces as EFOpenError, the same type as a failed open.
    EXPECT_THROW(l.LoadFromFile("E:\\f.txt"), EFOpenError);
    l.Add("a long line");
    try {
      l.SaveToFile("E:\\f.txt");
      ADD_FAILURE() << "a short write reported success";
    } catch (const EFCreateError& err) {
      // A short write is reported with the disk-full reason rather than as success.
      EXPECT_STREQ(err.what(), "ファイル E:\\f.txt を作成できません (ﾃﾞｨｽｸがいっぱいです)");
    }
  }
  // Both handles were closed again.
  std::int32_t h = Env::Default()->FileOpen("E:\\f.txt", Access::Read, Share::Exclusive);
  EXPECT_GT(h, 0);
  Env::Default()->FileClose(h);
}

// The calls of a save fail as chosen: the new file's write (all of it or
// its second half), its flush, its close or its taking the file's place.
class SaveFaults : public EnvWrapper {
 public:
  // Each value picks the one save call that fails; every other call passes through.
  enum class Fault { Write, ShortWrite, Flush, Close, Replace };
  SaveFaults(Env* target, Fault fault) : EnvWrapper(target), fault_(fault) {}

  // Remembers the handle of the file whose name ends in ".new", so later calls can single out that
  // file's write, flush and close.
  std::int32_t FileCreate(const std::string& p, Share s) override {
    const std::int32_t h = Clear(EnvWrapper::FileCreate(p, s));
    if (p.ends_with(".new")) newFile_ = h;
    return h;
  }
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    // Write fails outright with the write-protect code; ShortWrite passes on half the bytes, e.g.
    // 13 of a 26-byte write.
    if (h == newFile_ && fault_ == Fault::Write) return Fail(kErrWriteProtect);
    if (h == newFile_ && fault_ == Fault::ShortWrite) return Clear(EnvWrapper::FileWrite(h, b, n / 2));
    return Clear(EnvWrapper::FileWrite(h, b, n));
  }
  bool FileFlush(std::int32_t h) override {
    if (h == newFile_ && fault_ == Fault::Flush) return Fail(kErrIoDevice) == 0;
    return Clear(EnvWrapper::FileFlush(h));
  }
  bool FileClose(std::int32_t h) override {
    // The real close runs first so the handle is released; only the reported result is turned into
    // a failure.
    const bool closed = EnvWrapper::FileClose(h);
    if (h == newFile_ && fault_ == Fault::Close) return Fail(kErrIoDevice) == 0;
    return Clear(closed);
  }
  bool FileReplace(const std::string& f, const std::string& t) override {
    // Replace fails for any pair of names, not just the new file.
    if (fault_ == Fault::Replace) return Fail(kErrSharingViolation) == 0;
    return Clear(EnvWrapper::FileReplace(f, t));
  }
  // A code set by Fail wins; after a passed-through call, Clear has reset it, so the wrapped Env's
  // own error shows.
  int LastError() override { return error_ ? error_ : EnvWrapper::LastError(); }

 private:
  // Passes a result through and forgets any injected error.
  template <class T>
  T Clear(T result) {
    error_ = 0;
    return result;
  }
  // Records the code and returns -1; the bool overrides compare this with 0 to return false.
  std::int32_t Fail(int code) {
    error_ = code;
    return -1;
  }
  Fault fault_;
  // Stays 0 until a ".new" file is created; the handles in these tests are above 0.
  std::int32_t newFile_ = 0;
  int error_ = 0;
};

TEST_F(StringListFileTest, AFailedSaveLeavesTheFileAsItWas) {
  using Fault = SaveFaults::Fault;
  const struct {
    Fault fault;
    const char* reason;
  } cases[] = {
      {Fault::Write, "ﾒﾃﾞｨｱは書き込み禁止になっています"},
      {Fault::ShortWrite, "ﾃﾞｨｽｸがいっぱいです"},
      {Fault::Flush, "I/O ﾃﾞﾊﾞｲｽ ｴﾗｰです"},
      {Fault::Close, "I/O ﾃﾞﾊﾞｲｽ ｴﾗｰです"},
      {Fault::Replace, "ﾌｧｲﾙは別のﾌﾟﾛｾｽが使用中です"},
  };
  StringList list;
  list.SetText("DIR=C:\\New\r\nDIR=C:\\Newer\r\n");
  // Each case rewrites the old file and installs a fresh SaveFaults, so newFile_ starts again at
  // 0.
  for (const auto& c : cases) {
    WriteHostFile(e + "/Muravelt.txt", "DIR=C:\\Old\r\n");
    SaveFaults faults(Env::Default(), c.fault);
    testing_support::ScopedEnv installed(&faults);
    try {
      list.SaveToFile("E:\\Muravelt.txt");
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
      // The parenthesised reason is the system text for the code the fault set.
      EXPECT_EQ(error.what(), std::string("ファイル E:\\Muravelt.txt を作成できません (") + c.reason + ")");
    }
    // Whichever step failed, the old contents survive and no ".new" file is left behind.
    EXPECT_EQ(ReadHostFile(e + "/Muravelt.txt"), "DIR=C:\\Old\r\n");
    EXPECT_FALSE(Env::Default()->FileExists("E:\\Muravelt.txt.new"));
  }
  // A new file left by a save that was cut off is taken again.
  WriteHostFile(e + "/Muravelt.txt.new", "DIR=C:\\Ha");
  // With the default Env back, the stale ".new" file is written over and then takes the file's
  // place.
  list.SaveToFile("E:\\Muravelt.txt");
  EXPECT_EQ(ReadHostFile(e + "/Muravelt.txt"), "DIR=C:\\New\r\nDIR=C:\\Newer\r\n");
  EXPECT_FALSE(Env::Default()->FileExists("E:\\Muravelt.txt.new"));
}

// A save killed half-way leaves its new file; the next start removes it,
// the file itself as it was, and nothing of the lock it takes for that.
TEST_F(StringListFileTest, AnUnfinishedSaveIsRemoved) {
  WriteHostFile(e + "/Muravelt.trust", "kept\r\n");
  WriteHostFile(e + "/Muravelt.trust.new", "half");
  // Removes the ".new" sibling, leaves the file itself untouched and leaves no ".lck" file.
  StringList::RemoveUnfinishedSave("E:\\Muravelt.trust");
  EXPECT_FALSE(Env::Default()->FileExists("E:\\Muravelt.trust.new"));
  EXPECT_FALSE(Env::Default()->FileExists("E:\\Muravelt.trust.lck"));
  EXPECT_EQ(ReadHostFile(e + "/Muravelt.trust"), "kept\r\n");
  StringList::RemoveUnfinishedSave("E:\\Muravelt.trust");  // none: nothing happens
  EXPECT_EQ(ReadHostFile(e + "/Muravelt.trust"), "kept\r\n");
}

TEST_F(StringListFileTest, AFileThatMayNotBeCreatedAnewIsNotReplaced) {
  StringList list;
  list.Add("DIR=C:\\New");
  for (const std::int32_t attr : {faReadOnly, faHidden, faSysFile}) {
    WriteHostFile(e + "/Muravelt.txt", "DIR=C:\\Old\r\n");
    ASSERT_TRUE(Env::Default()->FileSetAttr("E:\\Muravelt.txt", attr));
    // The attribute must read back as the set bit plus faArchive; otherwise the case proves
    // nothing and is skipped.
    if (Env::Default()->FileGetAttr("E:\\Muravelt.txt") != (attr | faArchive)) continue;  // not kept here
    try {
      list.SaveToFile("E:\\Muravelt.txt");
      ADD_FAILURE() << "no error for attributes " << attr;
    } catch (const EFCreateError& error) {
      // The save fails with the access-denied system code instead of replacing the protected file.
      EXPECT_EQ(error.SystemError(), kErrAccessDenied);
    }
    // Clears the attribute so the file can be read and rewritten on the next pass.
    ASSERT_TRUE(Env::Default()->FileSetAttr("E:\\Muravelt.txt", 0));
    EXPECT_EQ(ReadHostFile(e + "/Muravelt.txt"), "DIR=C:\\Old\r\n");
  }
}

}  // namespace
}  // namespace platform
