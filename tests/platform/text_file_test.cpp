/*
 * Tests TextFile, a buffered line reader and writer on the name given to Assign. Reset opens for
 * reading, Rewrite creates anew, and Append opens for writing at the end; ReadLn, WriteLn, Eof and
 * Close then work on the open file. Each call returns a result code instead of throwing: 0 on
 * success, or kIoNotOpen when nothing is open. Reading ends lines only at CR or CR LF and stops at
 * 0x1A, while writing ends each line with CR LF and holds bytes in a 128-byte buffer. EnvWrapper
 * subclasses installed through ScopedEnv fake failing looks and short writes.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include "platform/env.h"
#include "platform/error_codes.h"
#include "scoped_env.h"
#include "temp_drives.h"

namespace platform {
namespace {

using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::WriteHostFile;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { e = drives.Map('e'); }

  // Writes bytes as E:\in.txt and reads it the usual way, calling Eof before each ReadLn; the
  // 10000-line guard stops a reader that never reaches the end.
  std::vector<std::string> ReadAll(const std::string& bytes) {
    WriteHostFile(e + "/in.txt", bytes);
    TextFile f;
    f.Assign("E:\\in.txt");
    EXPECT_EQ(f.Reset(), 0);
    std::vector<std::string> lines;
    for (int guard = 0; guard < 10000; ++guard) {
      bool eof = false;
      EXPECT_EQ(f.Eof(&eof), 0);
      if (eof) break;
      std::string line;
      EXPECT_EQ(f.ReadLn(&line), 0);
      lines.push_back(line);
    }
    EXPECT_EQ(f.Close(), 0);
    return lines;
  }

  TempDrives drives;
  std::string e;
};

using Lines = std::vector<std::string>;

TEST_F(TextFileTest, LineEnds) {
  EXPECT_EQ(ReadAll("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(ReadAll("a\rb\r"), (Lines{"a", "b"}));
  // A bare LF stays inside its line; only CR or CR LF ends one.
  EXPECT_EQ(ReadAll("a\nb\r\nc"), (Lines{"a\nb", "c"}));
  // Consecutive line ends give empty lines.
  EXPECT_EQ(ReadAll("\r\n\r\nx"), (Lines{"", "", "x"}));
  EXPECT_EQ(ReadAll(""), Lines{});
  EXPECT_EQ(ReadAll("last"), Lines{"last"});
}

TEST_F(TextFileTest, CtrlZEndsTheFile) {
  // Everything from the first 0x1A on is ignored, later lines included.
  EXPECT_EQ(ReadAll("a\r\nb\x1A" "c\r\nd\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(ReadAll("\x1A" "abc"), Lines{});
  // Past the end, ReadLn gives empty lines without an error.
  WriteHostFile(e + "/z.txt", "one\r\n\x1A");
  // The file holds one line followed by 0x1A, so Eof is true right after that line.
  TextFile f;
  f.Assign("E:\\z.txt");
  ASSERT_EQ(f.Reset(), 0);
  std::string line;
  EXPECT_EQ(f.ReadLn(&line), 0);
  EXPECT_EQ(line, "one");
  bool eof = false;
  EXPECT_EQ(f.Eof(&eof), 0);
  EXPECT_TRUE(eof);
  line = "junk";
  // line is set to junk first, which shows that ReadLn clears it past the end.
  EXPECT_EQ(f.ReadLn(&line), 0);
  EXPECT_EQ(line, "");
  EXPECT_EQ(f.Close(), 0);
}

TEST_F(TextFileTest, LongLinesCrossTheBuffer) {
  std::string longLine(1000, 'x');
  std::string bytes;
  // Five 1003-byte lines, each far longer than the 128-byte buffer.
  for (int i = 0; i < 5; ++i) bytes += longLine + std::to_string(i) + "\r\n";
  auto lines = ReadAll(bytes);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4], longLine + "4");
  // A CR LF split by the buffer edge: CR at byte 127, LF at byte 128.
  std::string edge(127, 'a');
  // The LF at the start of the next buffer still pairs with the CR, so no extra empty line
  // appears.
  EXPECT_EQ(ReadAll(edge + "\r\nnext\r\n"), (Lines{edge, "next"}));
}

TEST_F(TextFileTest, WriteLnAndRewrite) {
  TextFile f;
  f.Assign("E:\\out.txt");
  ASSERT_EQ(f.Rewrite(), 0);
  EXPECT_EQ(f.WriteLn("行1"), 0);
  EXPECT_EQ(f.WriteLn(""), 0);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(ReadHostFile(e + "/out.txt"), "行1\r\n\r\n");
  // The same object can Rewrite again after Close, and the file starts empty.
  ASSERT_EQ(f.Rewrite(), 0);
  EXPECT_EQ(f.WriteLn("new"), 0);
  // Buffered: nothing reached the file yet.
  EXPECT_EQ(ReadHostFile(e + "/out.txt"), "");
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(ReadHostFile(e + "/out.txt"), "new\r\n");
}

TEST_F(TextFileTest, BufferReachesTheFileWhenFull) {
  TextFile f;
  f.Assign("E:\\buf.txt");
  ASSERT_EQ(f.Rewrite(), 0);
  std::string line(200, 'q');
  EXPECT_EQ(f.WriteLn(line), 0);
  // 202 bytes were written: one full 128-byte buffer reached the file, and the other 74 wait for
  // Close.
  EXPECT_EQ(ReadHostFile(e + "/buf.txt").size(), 128u);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(ReadHostFile(e + "/buf.txt"), line + "\r\n");
}

TEST_F(TextFileTest, DestructorLosesTheBuffer) {
  {
    TextFile f;
    f.Assign("E:\\lost.txt");
    ASSERT_EQ(f.Rewrite(), 0);
    EXPECT_EQ(f.WriteLn("never written"), 0);
  }
  // Without Close the buffered line is dropped, yet the destructor still releases the handle, as
  // the exclusive open below shows.
  EXPECT_EQ(ReadHostFile(e + "/lost.txt"), "");
  // And the file is free again.
  std::int32_t h = Env::Default()->FileOpen("E:\\lost.txt", Access::Read, Share::Exclusive);
  EXPECT_GT(h, 0);
  Env::Default()->FileClose(h);
}

TEST_F(TextFileTest, AppendCutsAtCtrlZInTheLast128Bytes) {
  TextFile f;
  WriteHostFile(e + "/a.txt", "one\r\n\x1A\x1A junk");
  f.Assign("E:\\a.txt");
  // The 0x1A lies in the last 128 bytes, so Append drops it and everything after it and writes
  // from there.
  ASSERT_EQ(f.Append(), 0);
  EXPECT_EQ(f.WriteLn("two"), 0);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(ReadHostFile(e + "/a.txt"), "one\r\ntwo\r\n");

  // A 0x1A earlier than the last 128 bytes stays.
  std::string early = "x\x1A" + std::string(200, 'y') + "\r\n";
  // This file is 204 bytes with its 0x1A at offset 1, which is before the last 128 bytes, so it is
  // kept.
  WriteHostFile(e + "/b.txt", early);
  f.Assign("E:\\b.txt");
  ASSERT_EQ(f.Append(), 0);
  EXPECT_EQ(f.WriteLn("z"), 0);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(ReadHostFile(e + "/b.txt"), early + "z\r\n");
}

TEST_F(TextFileTest, AppendStartsALineOfItsOwn) {
  // Append first cuts at a 0x1A, then completes a trailing bare CR with LF, or adds CR LF when the
  // rest is non-empty and does not end in a line end; an empty file gets nothing added.
  const struct {
    std::string before;
    std::string after;
  } cases[] = {
      {"", "new\r\n"},
      {"a\r\n", "a\r\nnew\r\n"},
      {"\r\n", "\r\nnew\r\n"},
      // A last line left open is ended first.
      {"a", "a\r\nnew\r\n"},
      {"a\r", "a\r\nnew\r\n"},
      {"a\n", "a\n\r\nnew\r\n"},  // an LF alone ends no line
      {"a\r\n\r", "a\r\n\r\nnew\r\n"},
      // After the 0x1A cut.
      {"a\r\n\x1A" "junk", "a\r\nnew\r\n"},
      {"a\x1A\r\n", "a\r\nnew\r\n"},
      {std::string(300, 'l'), std::string(300, 'l') + "\r\nnew\r\n"},
  };
  for (const auto& c : cases) {
    WriteHostFile(e + "/a.txt", c.before);
    TextFile f;
    f.Assign("E:\\a.txt");
    ASSERT_EQ(f.Append(), 0);
    EXPECT_EQ(f.WriteLn("new"), 0);
    EXPECT_EQ(f.Close(), 0);
    // PrintToString shows the bytes of the failing case.
    EXPECT_EQ(ReadHostFile(e + "/a.txt"), c.after) << testing::PrintToString(c.before);
  }
}

TEST_F(TextFileTest, AppendCreatesAMissingFile) {
  TextFile f;
  f.Assign("E:\\new.txt");
  // Append on a missing file creates it.
  ASSERT_EQ(f.Append(), 0);
  EXPECT_EQ(f.WriteLn("first"), 0);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(ReadHostFile(e + "/new.txt"), "first\r\n");
}

// Looks that fail as on a failing disk, and an open for writing that
// finds nothing, as when the file came just after it: none of them may
// let the file be created anew.
class FailedLooks : public EnvWrapper {
 public:
  using EnvWrapper::EnvWrapper;
  // Existence and attribute looks fail with an I/O code instead of saying whether the file is
  // there.
  bool FileExists(const std::string&) override { return Fail() == 0; }
  std::int32_t FileGetAttr(const std::string&) override { return Fail(); }
  // A read-write open reports file-not-found; other opens pass through.
  std::int32_t FileOpen(const std::string& p, Access a, Share s) override {
    if (a == Access::ReadWrite) {
      error_ = kErrFileNotFound;
      return -1;
    }
    return Clear(EnvWrapper::FileOpen(p, a, s));
  }
  // Counts creates, the one call the test requires never to happen.
  std::int32_t FileCreate(const std::string& p, Share s) override {
    ++creates;
    return Clear(EnvWrapper::FileCreate(p, s));
  }
  int LastError() override { return error_ ? error_ : EnvWrapper::LastError(); }
  int creates = 0;

 private:
  std::int32_t Fail() {
    error_ = kErrIoDevice;
    return -1;
  }
  std::int32_t Clear(std::int32_t result) {
    error_ = 0;
    return result;
  }
  int error_ = 0;
};

TEST_F(TextFileTest, AppendNeverEmptiesAFile) {
  WriteHostFile(e + "/log.txt", "history\r\n");
  {
    FailedLooks failing(Env::Default());
    testing_support::ScopedEnv installed(&failing);
    TextFile f;
    f.Assign("E:\\log.txt");
    // Even with every look failing and the read-write open saying not-found, Append succeeds
    // without any create, and the line lands after the old contents.
    ASSERT_EQ(f.Append(), 0);
    EXPECT_EQ(f.WriteLn("block"), 0);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(failing.creates, 0);
  }
  EXPECT_EQ(ReadHostFile(e + "/log.txt"), "history\r\nblock\r\n");

  // What may not be written stays as it is.
  testing_support::MakeHostDirs(e + "/folder.txt");
  // A folder of that name gives access denied.
  TextFile f;
  f.Assign("E:\\folder.txt");
  EXPECT_EQ(f.Append(), kErrAccessDenied);
  ASSERT_TRUE(Env::Default()->FileSetAttr("E:\\log.txt", faReadOnly));
  f.Assign("E:\\log.txt");
  // A read-only file also gives access denied, and the failed Append leaves nothing open.
  EXPECT_EQ(f.Append(), kErrAccessDenied);
  EXPECT_FALSE(f.IsOpen());
  ASSERT_TRUE(Env::Default()->FileSetAttr("E:\\log.txt", 0));
  EXPECT_EQ(ReadHostFile(e + "/log.txt"), "history\r\nblock\r\n");
}

TEST_F(TextFileTest, ResultCodes) {
  TextFile f;
  f.Assign("E:\\missing.txt");
  // A missing file makes Reset return the system code and leaves no file open; every later call
  // gets kIoNotOpen.
  EXPECT_EQ(f.Reset(), kErrFileNotFound);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(f.Close(), kIoNotOpen);
  std::string line;
  EXPECT_EQ(f.ReadLn(&line), kIoNotOpen);
  EXPECT_EQ(f.WriteLn("x"), kIoNotOpen);
  bool eof;
  EXPECT_EQ(f.Eof(&eof), kIoNotOpen);
  f.Assign("E:\\nodir\\x.txt");
  // A missing folder and an unmapped drive return distinct codes.
  EXPECT_EQ(f.Rewrite(), kErrPathNotFound);
  f.Assign("Q:\\x.txt");
  EXPECT_EQ(f.Rewrite(), kErrNotReady);
}

TEST_F(TextFileTest, DenyWriteSharing) {
  WriteHostFile(e + "/s.txt", "a\r\n");
  TextFile reader;
  reader.Assign("E:\\s.txt");
  ASSERT_EQ(reader.Reset(), 0);
  // Another reader that denies writing goes along; a writer does not.
  TextFile second;
  second.Assign("E:\\s.txt");
  // Reset allows other readers that deny writes, so two readers coexist.
  EXPECT_EQ(second.Reset(), 0);
  EXPECT_EQ(second.Close(), 0);
  TextFile writer;
  writer.Assign("E:\\s.txt");
  EXPECT_EQ(writer.Append(), kErrSharingViolation);
  EXPECT_EQ(writer.Rewrite(), kErrSharingViolation);
  // The reader's handle also refuses an exclusive open.
  EXPECT_EQ(Env::Default()->FileOpen("E:\\s.txt", Access::Read, Share::Exclusive), -1);
  EXPECT_EQ(reader.Close(), 0);
  // Once the reader is closed, Append goes through.
  EXPECT_EQ(writer.Append(), 0);
  EXPECT_EQ(writer.Close(), 0);
}

// A medium that takes only so many bytes.
class ShortWriteEnv : public EnvWrapper {
 public:
  using EnvWrapper::EnvWrapper;
  std::int32_t FileWrite(std::int32_t h, const void* b, std::int32_t n) override {
    // Each write takes at most the room left and reports 0 once it is used up; e.g. 18 bytes with
    // room 10 writes 10.
    if (room <= 0) return 0;
    std::int32_t take = n < room ? n : room;
    room -= take;
    return EnvWrapper::FileWrite(h, b, take);
  }
  std::int32_t room = 0;
};

TEST_F(TextFileTest, ShortWritesAreDiskFull) {
  ShortWriteEnv shortEnv(Env::Default());
  shortEnv.room = 10;
  {
    testing_support::ScopedEnv installed(&shortEnv);
    TextFile f;
    f.Assign("E:\\full.txt");
    ASSERT_EQ(f.Rewrite(), 0);
    EXPECT_EQ(f.WriteLn("0123456789abcdef"), 0);  // still in the buffer
    // Close flushes the 18 buffered bytes, only 10 fit, and the short write becomes kIoDiskFull.
    EXPECT_EQ(f.Close(), kIoDiskFull);
    EXPECT_TRUE(f.IsOpen());  // the close failed: the file stays open
    EXPECT_EQ(f.Close(), 0);  // and a second close frees it
    EXPECT_FALSE(f.IsOpen());
  }
  // Only the 10 bytes that fit reached the file.
  EXPECT_EQ(ReadHostFile(e + "/full.txt"), "0123456789");
}

}  // namespace
}  // namespace platform
