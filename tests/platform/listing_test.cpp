/*
 * Checks how the Env lists folders on a drive E: that stands for a temporary host folder: the
 * order of names, the attribute mask, each entry's fields, wildcards, exact lookups, links and
 * special files, names CP932 cannot hold, large folders and a failing disk. Each test makes its
 * files straight on the host, then lists them through FindFirst and Next under the drive letter.
 * List gathers a whole listing into a vector, Names and Find read it, and NameLessForTest works
 * out the expected order on its own rather than trusting the code under test. Hidden and system
 * bits come from user.DOSATTRIB extended attributes, so tests that need them skip or drop those
 * counts where the folder refuses them. The failing disk is a FUSE file system, used only where
 * private mounts can be made.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "faulty_fuse.h"
#include "platform/cp932.h"
#include "platform/entry_block.h"
#include "platform/env.h"
#include "platform/error_codes.h"
#include "private_mounts.h"
#include "temp_drives.h"
#include "text_forms.h"

namespace platform {
namespace {

using testing_support::Utf8;
using testing_support::MakeHostDirs;
using testing_support::TempDrives;
using testing_support::WriteHostFile;

// A null listing, whether from no match or from an error, gives an empty vector, so callers that
// must tell the two apart read LastError afterwards.
std::vector<FindData> List(const std::string& pattern, std::int32_t mask) {
  std::vector<FindData> out;
  auto l = Env::Default()->FindFirst(pattern, mask);
  if (!l) return out;
  FindData d;
  while (l->Next(&d)) out.push_back(d);
  return out;
}

std::vector<std::string> Names(const std::vector<FindData>& v) {
  std::vector<std::string> n;
  for (const auto& d : v) n.push_back(d.Name);
  return n;
}

// The listing's order: ASCII letters folded to upper case (not the second
// bytes of double-byte characters), then bytewise.
bool NameLessForTest(const std::string& a, const std::string& b) {
  // Only a to z are folded, by subtracting 32: "a" (0x61) becomes 0x41, which is why "a" sorts
  // below "_" (0x5F).
  auto fold = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
  std::size_t n = std::min(a.size(), b.size());
  bool trail = false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    // A byte that follows a CP932 lead byte is compared unfolded, so 0x83 0x61 and 0x83 0x41 stay
    // different.
    int fa = trail ? ca : fold(ca), fb = trail ? cb : fold(cb);
    if (fa != fb) return fa < fb;
    // Lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC; the !trail test keeps a second byte from being
    // taken as a new lead. In "\x82\x81x", 0x81 is the trail of 0x82, so "x" is folded as a letter
    // again.
    trail = !trail && ((ca >= 0x81 && ca <= 0x9F) || (ca >= 0xE0 && ca <= 0xFC));
  }
  // A name that is a prefix of the other after folding comes first ("ab" before "abc"); only names
  // of equal length that fold equal fall to bytewise order, so "AB" < "Ab" < "aB" < "ab".
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Gives the first entry with that exact name, or null; the pointer lives only as long as the
// vector is left unchanged.
const FindData* Find(const std::vector<FindData>& v, const std::string& name) {
  for (const auto& d : v) {
    if (d.Name == name) return &d;
  }
  return nullptr;
}

class ListingTest : public ::testing::Test {
 protected:
  // Map returns the host folder behind E:, and every test writes its files below it.
  void SetUp() override { e = drives.Map('e'); }
  TempDrives drives;
  std::string e;
};

TEST_F(ListingTest, CaseInsensitiveOrderWithDotsFirstBelowTheRoot) {
  // Expected: dots first, then folded order: "1" (0x31) before letters, "A.txt" before "a2.txt"
  // because "." (0x2E) is below "2", "_x" after the letters, and the non-ASCII names last, 表 (lead
  // byte 0x95) before the one-byte ｱ (0xB1).
  for (const char8_t* n : {u8"b.txt", u8"A.txt", u8"a2.txt", u8"_x", u8"C", u8"表", u8"ｱ", u8"1.txt"}) {
    WriteHostFile(e + "/sub/" + Utf8(n), "x");
  }
  // "Dir" folds to "DIR" and falls between "C" and "_x".
  MakeHostDirs(e + "/sub/Dir");
  std::vector<std::string> expected = {".", "..", "1.txt", "A.txt", "a2.txt", "b.txt",
                                       "C", "Dir", "_x", "表", "ｱ"};
  EXPECT_EQ(Names(List("E:\\sub\\*.*", faAnyFile)), expected);
  // A lower-case drive letter and a bare "*" give the same listing as "*.*".
  EXPECT_EQ(Names(List("e:\\sub\\*", faAnyFile)), expected);
  // The root has no "." and "..".
  EXPECT_EQ(Names(List("E:\\*.*", faAnyFile)), (std::vector<std::string>{"sub"}));
  // "E:\sub\.." resolves to the root, which lists without dot entries.
  EXPECT_EQ(Names(List("E:\\sub\\..\\*.*", faAnyFile)), (std::vector<std::string>{"sub"}));
  // "." and ".." are folders with their own times.
  auto all = List("E:\\sub\\*.*", faAnyFile);
  // The dot entries carry the folder bit like any folder.
  EXPECT_EQ(all[0].Attr & faDirectory, faDirectory);
  EXPECT_EQ(all[1].Attr & faDirectory, faDirectory);
}

// Names that differ only in case, and two katakana whose second bytes are
// "a" and "A" (never folded), keep NameLess's order.
TEST_F(ListingTest, NamesEqualButForCaseInBytewiseOrder) {
  // Four names that fold equal, a longer one, and two katakana whose second bytes are "a" and "A".
  std::vector<std::string> names = {"ab", "AB", "Ab", "aB", "ab1", "\x83\x61", "\x83\x41", "B"};
  for (const std::string& n : names) {
    std::string host;
    // The names are CP932 bytes; the host files are created under their UTF-8.
    ASSERT_TRUE(platform::cp932::ToUtf8(n, &host)) << n;
    WriteHostFile(e + "/c/" + host, "x");
  }
  // The expected order comes from the test's own comparator, with the dots put in front.
  std::sort(names.begin(), names.end(), NameLessForTest);
  names.insert(names.begin(), {".", ".."});
  EXPECT_EQ(Names(List("E:\\c\\*.*", faAnyFile)), names);
}

TEST_F(ListingTest, MaskKeepsHiddenSystemAndFoldersOut) {
  WriteHostFile(e + "/d/plain.txt", "x");
  WriteHostFile(e + "/d/ro.txt", "x");
  ::chmod((e + "/d/ro.txt").c_str(), 0444);
  MakeHostDirs(e + "/d/folder");
  // Mask 0 keeps out folders and the dot entries but not read-only files: only hidden, system and
  // folder bits filter.
  EXPECT_EQ(Names(List("E:\\d\\*.*", 0)), (std::vector<std::string>{"plain.txt", "ro.txt"}));
  EXPECT_EQ(Names(List("E:\\d\\*.*", faDirectory)),
            (std::vector<std::string>{".", "..", "folder", "plain.txt", "ro.txt"}));
  auto v = List("E:\\d\\*.*", 0);
  // A mode without write bits lists as read-only, and every plain file carries the archive bit.
  EXPECT_EQ(Find(v, "ro.txt")->Attr, faReadOnly | faArchive);
  EXPECT_EQ(Find(v, "plain.txt")->Attr, faArchive);

  WriteHostFile(e + "/d/hidden.txt", "x");
  WriteHostFile(e + "/d/system.txt", "x");
  // The attribute values are written as text of three bytes with no terminator; if the first write
  // fails the folder cannot hold user attributes at all.
  if (::setxattr((e + "/d/hidden.txt").c_str(), "user.DOSATTRIB", "0x2", 3, 0) != 0)
    GTEST_SKIP() << "no user xattrs on the temporary folder";
  ::setxattr((e + "/d/system.txt").c_str(), "user.DOSATTRIB", "0x4", 3, 0);
  // With the attributes set, mask 0 now leaves both marked files out.
  EXPECT_EQ(Names(List("E:\\d\\*.*", 0)), (std::vector<std::string>{"plain.txt", "ro.txt"}));
  // Each of faHidden and faSysFile lets in only its own kind.
  EXPECT_EQ(Names(List("E:\\d\\*.*", faHidden)),
            (std::vector<std::string>{"hidden.txt", "plain.txt", "ro.txt"}));
  EXPECT_EQ(Names(List("E:\\d\\*.*", faSysFile)),
            (std::vector<std::string>{"plain.txt", "ro.txt", "system.txt"}));
  v = List("E:\\d\\*.*", faAnyFile);
  // Seven: the two dots, folder, and the four files.
  EXPECT_EQ(v.size(), 7u);
  EXPECT_EQ(Find(v, "hidden.txt")->Attr, faHidden | faArchive);
  EXPECT_EQ(Find(v, "system.txt")->Attr, faSysFile | faArchive);
  // An exact lookup follows the same mask.
  EXPECT_EQ(Env::Default()->FindFirst("E:\\d\\hidden.txt", 0), nullptr);
  // An exact name is filtered by the mask just as a pattern is.
  EXPECT_NE(Env::Default()->FindFirst("E:\\d\\hidden.txt", faHidden), nullptr);
}

TEST_F(ListingTest, EntryFields) {
  WriteHostFile(e + "/f/data.bin", std::string(1234, 'x'));
  testing_support::SetHostMTime(e + "/f/data.bin", {2004, 1, 24, 10, 15, 30});
  // A sparse file above 4 GiB: its whole size, never its low 32 bits,
  // which a file of 1 byte has too.
  int fd = ::open((e + "/f/big").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // 4 GiB plus 1 is 4294967297, whose low 32 bits are 1, the size of "one"; a size cut to 32 bits
  // would look the same.
  ASSERT_EQ(::ftruncate(fd, (4LL << 30) + 1), 0);
  ::close(fd);
  WriteHostFile(e + "/f/one", "1");
  for (const char* name : {"big", "one"})
    testing_support::SetHostMTime(e + "/f/" + name, {2004, 1, 24, 10, 15, 30});
  // Mask 0 gives the three files in folded order: "big", "data.bin", "one".
  auto v = List("E:\\f\\*.*", 0);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].Name, "data.bin");
  EXPECT_EQ(v[1].Size, 1234);
  // The set second, 30, is even, so it survives the DOS date-time's two-second steps.
  EXPECT_EQ(FromDos(v[1].Time), (DateTime{2004, 1, 24, 10, 15, 30}));
  EXPECT_EQ(v[1].Issue, EntryIssue::None);
  EXPECT_EQ(v[0].Name, "big");
  EXPECT_EQ(v[0].Size, (4LL << 30) + 1);
  EXPECT_EQ(v[2].Name, "one");
  // Both files were given the same time, so they list with the same DOS date-time.
  EXPECT_EQ(v[2].Time, v[0].Time);
  EXPECT_EQ(v[2].Size, 1);
  std::int64_t size = 0;
  const std::int32_t h = Env::Default()->FileOpen("E:\\f\\big", Access::Read, Share::DenyWrite);
  ASSERT_GT(h, 0);
  FileStamp stamp;
  // An open handle reports the whole size too, through both FileGetInfo and the stamp.
  EXPECT_TRUE(Env::Default()->FileGetInfo(h, nullptr, &size, nullptr));
  EXPECT_TRUE(Env::Default()->FileGetStamp(h, &stamp));
  Env::Default()->FileClose(h);
  EXPECT_EQ(size, (4LL << 30) + 1);
  EXPECT_EQ(stamp.size, (4LL << 30) + 1);
}

TEST_F(ListingTest, Wildcards) {
  for (const char* n : {"a1.txt", "A2.TXT", "ab.txt", "b.txt", "readme", "x.tar.gz"})
    WriteHostFile(e + "/w/" + n, "x");
  // The extension matches in any case, so "A2.TXT" is in; "x.tar.gz" is not, as its last part is
  // "gz".
  EXPECT_EQ(Names(List("E:\\w\\*.txt", 0)),
            (std::vector<std::string>{"a1.txt", "A2.TXT", "ab.txt", "b.txt"}));
  // "?" takes exactly one character, so "b.txt" and "a1.txt" differ only in whether a character is
  // there.
  EXPECT_EQ(Names(List("E:\\w\\a?.txt", 0)),
            (std::vector<std::string>{"a1.txt", "A2.TXT", "ab.txt"}));
  // "readme.*" matches a name with no dot at all.
  EXPECT_EQ(Names(List("E:\\w\\readme.*", 0)), (std::vector<std::string>{"readme"}));
  EXPECT_EQ(Names(List("E:\\w\\*.gz", 0)), (std::vector<std::string>{"x.tar.gz"}));
  // "*.*" matches every name, with or without a dot.
  EXPECT_EQ(Names(List("E:\\w\\*.*", 0)).size(), 6u);
  // A pattern that matches nothing gives no listing and the file-not-found error.
  EXPECT_EQ(Env::Default()->FindFirst("E:\\w\\*.doc", faAnyFile), nullptr);
  EXPECT_EQ(Env::Default()->LastError(), kErrFileNotFound);
}

TEST_F(ListingTest, ExactLookups) {
  // The host name is UTF-8; the listing shows it in CP932.
  WriteHostFile(e + Utf8(u8"/x/表.txt"), "abc");
  auto v = List("E:\\x\\表.txt", faAnyFile);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].Name, "表.txt");
  EXPECT_EQ(v[0].Size, 3);
  // A plain file reports only the archive bit.
  EXPECT_EQ(v[0].Attr, faArchive);
  EXPECT_EQ(Env::Default()->FindFirst("E:\\x\\missing.txt", faAnyFile), nullptr);
  EXPECT_EQ(Env::Default()->LastError(), kErrFileNotFound);
  // Asked again, once its folder's names are known, and through a folder
  // named in another case; then in a folder that is not there, or a file.
  EXPECT_EQ(Env::Default()->FindFirst("E:\\x\\missing.txt", faAnyFile), nullptr);
  // Asking twice must give the same answer, whatever the first lookup kept about the folder.
  EXPECT_EQ(Env::Default()->LastError(), kErrFileNotFound);
  EXPECT_EQ(Env::Default()->FindFirst("E:\\X\\missing.txt", faAnyFile), nullptr);
  EXPECT_EQ(Env::Default()->LastError(), kErrFileNotFound);
  // A missing folder gives path-not-found, and so does a path through a file, as the next lookup
  // shows.
  EXPECT_EQ(Env::Default()->FindFirst("E:\\nodir\\missing.txt", faAnyFile), nullptr);
  EXPECT_EQ(Env::Default()->LastError(), kErrPathNotFound);
  EXPECT_EQ(Env::Default()->FindFirst("E:\\x\\表.txt\\missing.txt", faAnyFile), nullptr);
  EXPECT_EQ(Env::Default()->LastError(), kErrPathNotFound);
  EXPECT_EQ(Env::Default()->FindFirst("E:\\nodir\\*.*", faAnyFile), nullptr);
  EXPECT_EQ(Env::Default()->LastError(), kErrPathNotFound);
  // A letter with no mapped drive gives not-ready.
  EXPECT_EQ(Env::Default()->FindFirst("Q:\\*.*", faAnyFile), nullptr);
  EXPECT_EQ(Env::Default()->LastError(), kErrNotReady);
  // A folder looked up exactly needs the folder bit.
  EXPECT_EQ(Env::Default()->FindFirst("E:\\x", 0), nullptr);
  // With the folder bit the folder is found, and it reports that bit alone, with no archive bit.
  auto d = List("E:\\x", faDirectory);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].Attr, faDirectory);
}

TEST_F(ListingTest, LinksAndSpecialFiles) {
  WriteHostFile(e + "/l/target.txt", "12345");
  MakeHostDirs(e + "/l/folder");
  // Link targets are relative, so they resolve inside the same folder.
  ASSERT_EQ(::symlink("target.txt", (e + "/l/file-link").c_str()), 0);
  ASSERT_EQ(::symlink("folder", (e + "/l/folder-link").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (e + "/l/dangling").c_str()), 0);
  ASSERT_EQ(::mkfifo((e + "/l/fifo").c_str(), 0644), 0);
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string sockPath = e + "/l/sock";
  // A socket is only made where its path fits in sun_path with its terminator and bind succeeds;
  // otherwise its checks are left out.
  bool haveSocket = sockPath.size() < sizeof addr.sun_path;
  if (haveSocket) {
    std::strcpy(addr.sun_path, sockPath.c_str());
    haveSocket = ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  auto v = List("E:\\l\\*.*", faAnyFile);
  const FindData* link = Find(v, "file-link");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Issue, EntryIssue::None);
  // A link to a file is followed: the target's size and attributes, with no issue.
  EXPECT_EQ(link->Size, 5);
  EXPECT_EQ(link->Attr, faArchive);
  const FindData* folderLink = Find(v, "folder-link");
  ASSERT_NE(folderLink, nullptr);
  // A link to a folder lists with the folder bit and its own issue.
  EXPECT_EQ(folderLink->Issue, EntryIssue::LinkToFolder);
  EXPECT_EQ(folderLink->Attr & faDirectory, faDirectory);
  EXPECT_EQ(Find(v, "folder")->Issue, EntryIssue::None);
  ASSERT_NE(Find(v, "dangling"), nullptr);
  // A link whose target is missing lists with an issue instead of being dropped.
  EXPECT_EQ(Find(v, "dangling")->Issue, EntryIssue::DanglingLink);
  ASSERT_NE(Find(v, "fifo"), nullptr);
  EXPECT_EQ(Find(v, "fifo")->Issue, EntryIssue::SpecialFile);
  if (haveSocket) {
    ASSERT_NE(Find(v, "sock"), nullptr);
    EXPECT_EQ(Find(v, "sock")->Issue, EntryIssue::SpecialFile);
  }
  ::close(sock);
  // The same through exact lookups.
  EXPECT_EQ(List("E:\\l\\dangling", 0).at(0).Issue, EntryIssue::DanglingLink);
  EXPECT_EQ(List("E:\\l\\fifo", 0).at(0).Issue, EntryIssue::SpecialFile);
  EXPECT_EQ(List("E:\\l\\folder-link", faDirectory).at(0).Issue, EntryIssue::LinkToFolder);
  EXPECT_EQ(List("E:\\l\\file-link", 0).at(0).Size, 5);
  // Special entries have no folder or hidden bit: they show with mask 0.
  auto plain = Names(List("E:\\l\\*.*", 0));
  EXPECT_NE(std::find(plain.begin(), plain.end(), "fifo"), plain.end());
  EXPECT_NE(std::find(plain.begin(), plain.end(), "dangling"), plain.end());
  // The folder link carries the folder bit, so mask 0 leaves it out while the special entries
  // stay.
  EXPECT_EQ(std::find(plain.begin(), plain.end(), "folder-link"), plain.end());
}

// Names CP932 cannot hold as they are: listed under their forms like any
// other, and found again, opened and made under them.
TEST_F(ListingTest, NamesCp932CannotHoldGoUnderTheirForms) {
  const struct {
    std::string host, form;
  } names[] = {
      {Utf8(u8"caf\u00e9.txt"), "caf〓U+00E9〓.txt"},
      {"back\\slash", "back〓U+005C〓slash"},
      {Utf8(u8"yen\u00a5"), "yen〓U+00A5〓"},
      {"tab\there", "tab〓U+0009〓here"},
      {"colon:name", "colon〓U+003A〓name"},
      {Utf8(u8"\u2016"), "〓U+2016〓"},
      {"latin\xe9", "latin〓0xE9〓"},
      {Utf8(u8"\u2225"), "\x81\x61"},  // the form of 0x8161 that maps back
  };
  // Each file holds its own host name, so size and content tie a form to the right file.
  for (const auto& n : names) WriteHostFile(e + "/u/" + n.host, n.host);
  const auto listed = List("E:\\u\\*.*", 0);
  // Every name is listed; none is dropped for not fitting CP932.
  ASSERT_EQ(listed.size(), std::size(names));
  for (const auto& n : names) {
    const FindData* d = Find(listed, n.form);
    ASSERT_NE(d, nullptr) << n.form;
    EXPECT_EQ(d->Issue, EntryIssue::None);
    // Size equal to the host name's length shows the entry is that file.
    EXPECT_EQ(d->Size, static_cast<std::int32_t>(n.host.size()));
    // Each form is found again by exact lookup.
    EXPECT_EQ(List("E:\\u\\" + n.form, 0).size(), 1u) << n.form;
    const std::int32_t h = Env::Default()->FileOpen("E:\\u\\" + n.form, Access::Read,
                                                    Share::DenyWrite);
    ASSERT_GT(h, 0) << n.form;
    std::string content(n.host.size(), '\0');
    EXPECT_EQ(Env::Default()->FileRead(h, content.data(), 64), static_cast<int>(n.host.size()));
    EXPECT_EQ(content, n.host);
    EXPECT_TRUE(Env::Default()->FileClose(h));
  }
  // Found in either case, the escapes' letters too.
  for (const char* typed : {"E:\\U\\CAF〓u+00e9〓.TXT", "E:\\u\\caf〓u+00e9〓.txt"}) {
    // Drive letter, folder, name and the escape's hex letters are all matched regardless of case.
    const auto folded = List(typed, 0);
    ASSERT_EQ(folded.size(), 1u) << typed;
    EXPECT_EQ(folded[0].Name, "caf〓U+00E9〓.txt");
  }
  // Wildcards match against the forms, just as against other names.
  EXPECT_EQ(Names(List("E:\\u\\caf*", 0)), (std::vector<std::string>{"caf〓U+00E9〓.txt"}));
  // Made under its form, the host name is the name itself.
  ASSERT_TRUE(Env::Default()->CreateDir("E:\\u\\na〓U+00EF〓ve"));
  // A folder made under a form exists under that form.
  EXPECT_TRUE(Env::Default()->DirectoryExists("E:\\u\\na〓U+00EF〓ve"));
  struct stat st;
  // On the host the folder bears the decoded UTF-8 name, not the form's text.
  EXPECT_EQ(::stat((e + "/u/" + Utf8(u8"na\u00efve")).c_str(), &st), 0);
  // Text that is no form names nothing.
  EXPECT_TRUE(List("E:\\u\\caf〓U+E9〓.txt", 0).empty());
  // "〓U+E9〓" has too few hex digits to be a form, so it is rejected as an invalid name, not as
  // missing.
  EXPECT_EQ(Env::Default()->LastError(), kErrInvalidName);
  EXPECT_FALSE(Env::Default()->FileExists("E:\\u\\colon:name"));
  // A colon is something a form escapes, so the name as typed is invalid.
  EXPECT_EQ(Env::Default()->LastError(), kErrInvalidName);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(ListingTest, SkipDosFlagsLeavesHiddenAndSystemOut) {
  WriteHostFile(e + "/s/h.txt", "x");
  // Both the hidden and the system value at once.
  if (::setxattr((e + "/s/h.txt").c_str(), "user.DOSATTRIB", "0x6", 3, 0) != 0)
    GTEST_SKIP() << "no user xattrs on the temporary folder";
  ::chmod((e + "/s/h.txt").c_str(), 0444);
  // Without the skip bit all four attributes come through.
  EXPECT_EQ(List("E:\\s\\h.txt", faAnyFile).at(0).Attr, faHidden | faSysFile | faReadOnly | faArchive);
  // With faSkipDosFlags and both hidden and system in the mask, the flags are not read and only
  // read-only and archive remain.
  EXPECT_EQ(List("E:\\s\\h.txt", faAnyFile | faSkipDosFlags).at(0).Attr, faReadOnly | faArchive);
  // Index 2 is "h.txt", the only entry after the dots.
  EXPECT_EQ(List("E:\\s\\*.*", faAnyFile | faSkipDosFlags).at(2).Attr, faReadOnly | faArchive);
  // Without both bits in the mask the flags are still needed to filter.
  EXPECT_TRUE(List("E:\\s\\h.txt", faSkipDosFlags).empty());
  // With only faHidden the file is still system, so the flags are read to filter it out.
  EXPECT_TRUE(List("E:\\s\\*.*", faHidden | faSkipDosFlags).empty());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A larger folder with every kind of entry: each one with its own fields,
// all in order.
TEST_F(ListingTest, LargeFoldersListTheSame) {
  const std::string dir = e + "/big";
  bool xattrs = true;
  // File i holds i bytes, so each size can be checked against its name.
  for (int i = 0; i < 300; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%03d.txt", i);
    WriteHostFile(dir + "/" + name, std::string(static_cast<std::size_t>(i), 'x'));
    // Every seventh file, 0, 7 and so on up to 294, is hidden: 43 files.
    if (i % 7 == 0) {
      // One failed write makes xattrs false for good, and the hidden counts are then not checked.
      xattrs = xattrs && ::setxattr((dir + "/" + name).c_str(), "user.DOSATTRIB", "0x2", 3, 0) == 0;
    }
  }
  for (int i = 0; i < 10; ++i) MakeHostDirs(dir + "/sub" + std::to_string(i));
  ASSERT_EQ(::symlink("f001.txt", (dir + "/link-file").c_str()), 0);
  ASSERT_EQ(::symlink("sub1", (dir + "/link-dir").c_str()), 0);
  ASSERT_EQ(::symlink("none", (dir + "/link-none").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0644), 0);
  WriteHostFile(dir + "/" + Utf8(u8"caf\u00e9"), "x");  // listed under its form

  auto all = List("E:\\big\\*.*", faAnyFile);
  // The dots, the files, the folders, and five more: three links, the pipe and the name listed
  // under its form.
  ASSERT_EQ(all.size(), 2u + 300u + 10u + 5u);
  EXPECT_EQ(all[0].Name, ".");
  EXPECT_EQ(all[1].Name, "..");
  // Checks order from index 2 on; the dots themselves are not placed by the name order.
  for (std::size_t i = 3; i < all.size(); ++i) {
    EXPECT_FALSE(NameLessForTest(all[i].Name, all[i - 1].Name)) << all[i].Name;
  }
  int hidden = 0;
  for (const auto& d : all) {
    // Only the f000.txt to f299.txt names are eight characters long and start with "f".
    if (d.Name.size() == 8 && d.Name[0] == 'f') {
      int i = std::atoi(d.Name.c_str() + 1);
      EXPECT_EQ(d.Size, i) << d.Name;
      EXPECT_EQ(d.Issue, EntryIssue::None);
      if (d.Attr & faHidden) ++hidden;
    }
  }
  if (xattrs) {
    EXPECT_EQ(hidden, 43);
  }
  // The link to f001.txt reports its target's size, 1 byte.
  EXPECT_EQ(Find(all, "link-file")->Size, 1);
  EXPECT_EQ(Find(all, "link-dir")->Issue, EntryIssue::LinkToFolder);
  EXPECT_EQ(Find(all, "link-none")->Issue, EntryIssue::DanglingLink);
  EXPECT_EQ(Find(all, "pipe")->Issue, EntryIssue::SpecialFile);
  EXPECT_EQ(Find(all, "caf〓U+00E9〓")->Issue, EntryIssue::None);
  // The mask: no folders, no hidden files.
  auto plain = List("E:\\big\\*.*", 0);
  // Mask 0 drops the dots, the ten folders, the folder link and, where they were set, the 43
  // hidden files.
  EXPECT_EQ(plain.size(), all.size() - 2 - 10 - 1 - (xattrs ? 43 : 0));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

using testing_support::FaultyFuse;
using testing_support::FaultyNode;

// A folder read from a failing disk: the kernel's own getdents64 and stat
// answers, from a FUSE file system that fails as the disk would.
TEST_F(ListingTest, AFolderWhoseReadingBreaksOffTellsItsError) {
  // When this returns false the test ends here with no checks.
  if (!testing_support::RunInPrivateMounts()) return;
  // "Dead" fails before its first entry and "Big" after 200; "bad.txt" cannot be looked up and
  // "held.txt" fails its status only once open.
  std::vector<FaultyNode> nodes = {
      {.path = "a.txt", .content = "alpha"},
      {.path = "b.txt", .content = "bravo"},
      {.path = "never.txt", .content = "unread"},
      {.path = "Dead", .folder = true, .entriesBeforeError = 0},
      {.path = "Dead/x.txt", .content = "x"},
      {.path = "Whole", .folder = true},
      {.path = "Whole/bad.txt", .content = "b", .fault = FaultyNode::LookUpFails},
      {.path = "Whole/held.txt", .content = "h", .fault = FaultyNode::StatFailsOnceOpen},
      {.path = "Big", .folder = true, .entriesBeforeError = 200},
  };
  for (int i = 0; i < 300; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Big/f%03d.txt", i);
    nodes.push_back({.path = name, .content = "f"});
  }
  MakeHostDirs(e + "/disk");
  // The FUSE disk is mounted on E:\disk; the test skips whenever mounting reports a problem.
  const FaultyFuse disk(e + "/disk", std::move(nodes), 1074589200, 2);
  if (!disk.Problem().empty()) GTEST_SKIP() << disk.Problem();
  Env* env = Env::Default();

  // Broken off after a.txt and b.txt: those, and the error.
  auto listing = env->FindFirst("E:\\disk\\*.*", faAnyFile);
  ASSERT_TRUE(listing);
  std::vector<std::string> names;
  FindData entry;
  while (listing->Next(&entry)) names.push_back(entry.Name);
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.txt", "b.txt"}));
  // The entries read before the break are listed, and the listing itself keeps the error.
  EXPECT_EQ(listing->Error(), kErrIoDevice);

  // Taken whole, as the walk takes it: the error stays with the listing.
  listing = env->FindFirst("E:\\disk\\Dead\\*.*", faAnyFile);
  ASSERT_TRUE(listing);
  EntryBlock block;
  // Taking the whole block succeeds, yet the error still stays with the listing.
  ASSERT_TRUE(listing->TakeAll(&block));
  EXPECT_EQ(block.Count(), 2u);  // "." and ".."
  EXPECT_EQ(listing->Error(), kErrIoDevice);
  // Nothing matched before the error: the error, not "no such file".
  EXPECT_FALSE(env->FindFirst("E:\\disk\\Dead\\x*", faAnyFile));
  EXPECT_EQ(env->LastError(), kErrIoDevice);

  // Many entries, stated together in batches, up to the error.
  listing = env->FindFirst("E:\\disk\\Big\\*.*", faAnyFile);
  ASSERT_TRUE(listing);
  std::size_t files = 0;
  while (listing->Next(&entry)) files += entry.Name.starts_with("f") ? 1 : 0;
  EXPECT_EQ(files, 200u);
  EXPECT_EQ(listing->Error(), kErrIoDevice);

  // Read whole: no error, and each entry's own error where its stat failed.
  listing = env->FindFirst("E:\\disk\\Whole\\*.*", faAnyFile);
  ASSERT_TRUE(listing);
  std::vector<FindData> entries;
  while (listing->Next(&entry)) entries.push_back(entry);
  // A failing entry does not end the listing, so the listing has no error of its own.
  EXPECT_EQ(listing->Error(), 0);
  const FindData* bad = Find(entries, "bad.txt");
  ASSERT_NE(bad, nullptr);
  // An entry whose lookup failed is still listed, marked unreadable with its own error.
  EXPECT_EQ(bad->Issue, EntryIssue::Unreadable);
  EXPECT_EQ(bad->Error, kErrIoDevice);
  ASSERT_NE(Find(entries, "held.txt"), nullptr);
  // Its status fails only once opened, so listing it shows nothing wrong.
  EXPECT_EQ(Find(entries, "held.txt")->Issue, EntryIssue::None);
  // A file whose status fails once open: the I/O error, not a refusal.
  EXPECT_EQ(env->FileOpen("E:\\disk\\Whole\\held.txt", Access::Read, Share::DenyWrite), -1);
  // Opening "held.txt" gives the I/O error, not access-denied.
  EXPECT_EQ(env->LastError(), kErrIoDevice);
}

}  // namespace
}  // namespace platform
