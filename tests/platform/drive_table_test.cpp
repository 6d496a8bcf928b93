/*
 * Tests how the drive table is parsed and loaded. Good texts become mappings ordered by letter,
 * with lower-case letters and folders trimmed of trailing blanks and slashes. Bad lines raise
 * PlatformError naming the file and the line. The example in the manual page parses to a fixed
 * list. Loading takes the first table file present, and a malformed or unreadable one is an error
 * rather than a fall back to the next file or to detection. Same and Describe compare and print
 * mapping lists for the failure messages.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "platform/errors.h"
#include "platform/posix_env.h"
#include "process_runner.h"
#include "text_forms.h"

namespace platform {
namespace {

struct GoodCase {
  const char* name;
  const char* text;
  std::vector<DriveMapping> expected;
};

// Compares in order, so the parser's output must already be in letter order. A different length,
// letter, kind or host folder at any index fails.
bool Same(const std::vector<DriveMapping>& a, const std::vector<DriveMapping>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].letter != b[i].letter || a[i].kind != b[i].kind || a[i].hostFolder != b[i].hostFolder)
      return false;
  }
  return true;
}

std::string Describe(const std::vector<DriveMapping>& v) {
  std::string s;
  for (const auto& d : v) {
    s += d.letter;
    // The kind is printed as its underlying integer, followed by the folder and a " | " between
    // entries.
    s += ":" + std::to_string(static_cast<int>(d.kind)) + ":" + d.hostFolder + " | ";
  }
  return s;
}

TEST(DriveTable, ParsesGoodTables) {
  // The rows pin the trimming rules. "   # root" after a folder is dropped, but the "#" in "a#b"
  // stays. Kinds match in any case ("Fixed"), trailing blanks and slashes go, and CR before LF is
  // removed.
  const GoodCase cases[] = {
      {"empty", "", {}},
      {"one", "e: removable /media/me/MO\n", {{'e', DriveKind::Removable, "/media/me/MO"}}},
      {"upper letter, no final newline", "E: fixed /data", {{'e', DriveKind::Fixed, "/data"}}},
      {"every kind, letter order",
       "z: network /net/share\nc: fixed /\nd: cdrom /media/cd\nr: ram /dev/shm\ne: removable /mnt/usb\n",
       {{'c', DriveKind::Fixed, "/"},
        {'d', DriveKind::CdRom, "/media/cd"},
        {'e', DriveKind::Removable, "/mnt/usb"},
        {'r', DriveKind::Ram, "/dev/shm"},
        {'z', DriveKind::Network, "/net/share"}}},
      {"comments and blank lines",
       "# the drives\n\n   \n  # indented comment\nc: fixed /   # root\n",
       {{'c', DriveKind::Fixed, "/"}}},
      {"folder with spaces and a hash inside a name",
       "f: Fixed   /srv/My Files/a#b  \n", {{'f', DriveKind::Fixed, "/srv/My Files/a#b"}}},
      {"trailing slashes dropped", "g: fixed /srv/x//\n", {{'g', DriveKind::Fixed, "/srv/x"}}},
      {"CR LF line ends, tabs", "c:\tfixed\t/\r\nd: ram /tmp\r\n",
       {{'c', DriveKind::Fixed, "/"}, {'d', DriveKind::Ram, "/tmp"}}},
  };
  for (const auto& c : cases) {
    auto got = ParseDriveTable(c.text, "/x/drives.conf");
    EXPECT_TRUE(Same(got, c.expected)) << c.name << ": " << Describe(got);
  }
}

struct BadCase {
  const char* name;
  const char* text;
  int line;
};

// The example that muravelt-cli(1) gives is a table the program takes.
TEST(DriveTable, TheManualsExampleIsAGoodTable) {
  std::ifstream manual(MURAVELT_CLI_MANUAL);
  ASSERT_TRUE(manual) << MURAVELT_CLI_MANUAL;
  std::string line;
  std::string example;
  bool inEntry = false;  // the FILES entry of drives.conf
  bool inExample = false;
  // Keeps the lines between the first ".nf" and the next ".fi" after the line starting "The drive
  // table,". These roff no-fill markers enclose the example verbatim.
  while (std::getline(manual, line)) {
    // rfind with position 0 is a starts-with test.
    if (line.rfind("The drive table,", 0) == 0) {
      inEntry = true;
    } else if (line == ".nf" && inEntry) {
      inExample = true;
    } else if (line == ".fi" && inExample) {
      break;
    } else if (inExample) {
      example += line + "\n";
    }
  }
  // Gives a readable failure showing the extracted text if the markers moved and the wrong block,
  // or none, was taken.
  ASSERT_NE(example.find("removable"), std::string::npos) << example;
  const std::vector<DriveMapping> expected = {{'c', DriveKind::Fixed, "/"},
                                              {'e', DriveKind::Removable, "/media/me/STICK"},
                                              {'f', DriveKind::Fixed, "/srv/My Files"},
                                              {'n', DriveKind::Network, "/mnt/nas"}};
  const std::vector<DriveMapping> parsed = ParseDriveTable(example, "drives.conf");
  EXPECT_TRUE(Same(parsed, expected)) << Describe(parsed);
}

TEST(DriveTable, MalformedLinesNameFileAndLine) {
  // Line numbers are 1-based and count comment and blank lines (rows 2 and 4). A duplicate letter
  // is reported on its second line even when the case differs.
  const BadCase cases[] = {
      {"no colon", "e removable /media/x\n", 1},
      {"letter not a-z", "# ok\n1: fixed /\n", 2},
      {"two letters", "ee: fixed /\n", 1},
      {"unknown kind", "c: fixed /\n\nd: floppy /media/fd\n", 3},
      {"no folder", "d: fixed\n", 1},
      {"no kind", "d:\n", 1},
      {"relative folder", "d: fixed media/x\n", 1},
      {"duplicate letter", "d: fixed /a\nD: fixed /b\n", 2},
      {"no blank after colon", "d:fixed /a\n", 1},
  };
  for (const auto& c : cases) {
    try {
      ParseDriveTable(c.text, "/opt/muravelt/drives.conf");
      // Reached only when the parse returned, that is, when it accepted a bad table.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const PlatformError& e) {
      std::string text = e.what();
      EXPECT_NE(text.find("/opt/muravelt/drives.conf"), std::string::npos) << c.name;
      EXPECT_NE(text.find(" " + std::to_string(c.line) + " 行目"), std::string::npos)
          << c.name << ": " << text;
    }
  }
}

TEST(DriveTable, LoadReadsTheFirstPresentTable) {
  char tmpl[] = "/tmp/muravelt-conf-XXXXXX";
  // mkdtemp fills in the XXXXXX of tmpl in place, so tmpl then holds the new folder's path.
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string folder = tmpl;
  const std::string own = folder + "/drives.conf";
  const std::string system = folder + "/system.conf";
  const std::vector<std::string> tables = {own, system};
  // An ASSERT inside this void lambda leaves only the lambda, not the test.
  auto write = [](const std::string& name, const char* text) {
    FILE* f = std::fopen(name.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
  };
  // Without either file: none, so the drives are detected.
  EXPECT_FALSE(LoadDriveTable(tables));
  write(system, "s: fixed /srv\n");
  auto loaded = LoadDriveTable(tables);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 1u);
  EXPECT_EQ((*loaded)[0].letter, 's');
  // Once the first path exists, it wins even though system.conf still holds s:.
  write(own, "q: ram /tmp\n");
  loaded = LoadDriveTable(tables);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 1u);
  EXPECT_EQ((*loaded)[0].letter, 'q');
  // A malformed first table is an error, not a reason to read the next.
  write(own, "q: ram\n");
  EXPECT_THROW(LoadDriveTable(tables), PlatformError);
  std::remove(own.c_str());
  std::remove(system.c_str());
  rmdir(folder.c_str());
}

TEST(DriveTable, ATableThatCannotBeLookedAtIsAnErrorNotAReasonToDetect) {
  char tmpl[] = "/tmp/muravelt-conf-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string folder = tmpl;  // 0700: only its owner may look inside
  const std::string own = folder + "/drives.conf";
  FILE* f = std::fopen(own.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("e: removable /media/stick\n", f);
  std::fclose(f);
  // As root, the child first becomes another user, because root could read the file anyway.
  // Returning 2 means it could not, and the test skips. It returns 0 only for the exact message,
  // and 1 for another message or for no error at all.
  const int status = testing_support::RunInChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
    try {
      LoadDriveTable({own, "/etc/muravelt/drives.conf"});
    } catch (const PlatformError& error) {
      return error.what() == "ドライブ表 " + own + " を読めません (ﾌｧｲﾙへのｱｸｾｽが拒否されました)" ? 0 : 1;
    }
    return 1;
  });
  // Cleanup happens in the parent before the status is looked at, so the files go even when the
  // test skips.
  std::remove(own.c_str());
  rmdir(folder.c_str());
  if (status == 2) GTEST_SKIP() << "no other user to be";
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace platform
