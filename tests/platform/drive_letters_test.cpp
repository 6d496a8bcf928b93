// The detected drive table: which mounts become drives, of what kind and
// identity, and the letters they get and keep as media come and go.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/posix/detected_drives.h"
#include "platform/posix/drive_letters.h"
#include "platform/posix/mount_table.h"
#include "temp_drives.h"

namespace platform::posix {
namespace {

// The first probe says only /dev/sdc1 is on a removable disk; the second gives a UUID for
// /dev/sdb1 alone and an empty string for every other device.
VolumeProbes FakeProbes() {
  return {[](const std::string& device) { return device == "/dev/sdc1"; },
          [](const std::string& device) {
            return device == "/dev/sdb1" ? std::string("1234-ABCD") : std::string();
          }};
}

// One mountinfo line: mount id, parent 1, major:minor, root "/", the point, options, then after
// "-" the type, the source and its options.
std::string Line(int id, const char* device, const char* point, const char* type,
                 const char* source) {
  return std::to_string(id) + " 1 " + device + " / " + point + " rw - " + type + " " + source +
         " rw\n";
}

TEST(DetectedDrives, VolumesAreTheMountsBelowTheMountRootsInPointOrder) {
  const std::string text =
      Line(1, "254:1", "/", "ext4", "/dev/vda1") + Line(2, "0:20", "/proc", "proc", "proc") +
      Line(3, "8:17", "/media/me/MO", "vfat", "/dev/sdb1") +
      Line(4, "11:0", "/media/me/CDROM", "iso9660", "/dev/sr0") +
      Line(5, "11:1", "/media/me/BD", "udf", "/dev/sr1") +
      Line(6, "0:40", "/mnt/ram", "tmpfs", "tmpfs") +
      Line(7, "0:41", "/mnt/ram2", "ramfs", "none") +
      Line(8, "0:42", "/mnt/nfs", "nfs4", "server:/export") +
      Line(9, "0:43", "/mnt/smb", "cifs", "//srv/share") +
      Line(10, "8:33", "/mnt/usb", "ext4", "/dev/sdc1") +
      Line(11, "8:2", "/mnt/data", "ext4", "/dev/sda2") +
      Line(12, "8:49", "/run/media/me/My\\040Disk", "fuseblk", "/dev/sdd1") +
      Line(13, "0:44", "/mnt/x", "tmpfs", "first") + Line(14, "0:45", "/mnt/x", "tmpfs", "second") +
      Line(15, "8:3", "/mnt", "ext4", "/dev/sda3") +
      Line(16, "8:4", "/mediafoo", "ext4", "/dev/sda4");
  // Of the 16 lines, /, /proc, /mnt itself and /mediafoo are dropped: only points below /media,
  // /mnt or /run/media count, and /mediafoo just shares the letters. The two /mnt/x lines give one
  // volume, leaving 11 in point order.
  const std::vector<Volume> got = VolumesOf(ParseMountInfo(text), FakeProbes());
  // A device mount is named dev:major:minor:last part of its point unless the probe gives a UUID;
  // network and RAM mounts are named type:source:point; the \040 in a point is read as a space.
  struct Expected {
    const char* point;
    DriveKind kind;
    const char* identity;
  } expected[] = {
      {"/media/me/BD", DriveKind::CdRom, "dev:11:1:BD"},
      {"/media/me/CDROM", DriveKind::CdRom, "dev:11:0:CDROM"},
      {"/media/me/MO", DriveKind::Removable, "uuid:1234-ABCD"},
      {"/mnt/data", DriveKind::Fixed, "dev:8:2:data"},
      {"/mnt/nfs", DriveKind::Network, "nfs4:server:/export:/mnt/nfs"},
      {"/mnt/ram", DriveKind::Ram, "tmpfs:tmpfs:/mnt/ram"},
      {"/mnt/ram2", DriveKind::Ram, "ramfs:none:/mnt/ram2"},
      {"/mnt/smb", DriveKind::Network, "cifs://srv/share:/mnt/smb"},
      // Its disk says it is removable.
      {"/mnt/usb", DriveKind::Removable, "dev:8:33:usb"},
      // The later mount on a point hides the earlier.
      {"/mnt/x", DriveKind::Ram, "tmpfs:second:/mnt/x"},
      // Where the desktop mounts media.
      {"/run/media/me/My Disk", DriveKind::Removable, "dev:8:49:My Disk"},
  };
  // Asserted, so the loop below never indexes past expected.
  ASSERT_EQ(got.size(), std::size(expected));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].point, expected[i].point);
    EXPECT_EQ(got[i].kind, expected[i].kind) << got[i].point;
    EXPECT_EQ(got[i].identity, expected[i].identity);
  }
}

// Volumes named by their identity, mounted at /media/me/<identity>.
class Letters : public ::testing::Test {
 protected:
  // Mounts exactly these volumes; their letters by identity.
  std::map<std::string, char> Mounted(std::vector<std::string> identities) {
    std::vector<Volume> volumes;
    // Points are /media/me/<id>, so sorting the identities puts the volumes in point order.
    std::sort(identities.begin(), identities.end());
    for (const std::string& id : identities)
      volumes.push_back({id, DriveKind::Removable, "/media/me/" + id});
    // Passing present_ back each call lets GiveLetters keep the letters of volumes still mounted;
    // memory_ holds the letters of those that have gone.
    present_ = GiveLetters(volumes, present_, memory_);
    std::map<std::string, char> letters;
    for (const LetteredVolume& v : present_) letters[v.volume.identity] = v.letter;
    return letters;
  }

  // memory_ outlives present_: clearing present_ acts as a restart while the remembered letters
  // stay.
  LetterMemory memory_;
  std::vector<LetteredVolume> present_;
};

using LetterMap = std::map<std::string, char>;

TEST_F(Letters, AVolumeKeepsItsLetterWhenAnotherIsMountedBeforeIt) {
  // Letters start at d:; the last test shows c: going to the root.
  EXPECT_EQ(Mounted({"B"}), (LetterMap{{"B", 'd'}}));
  // A sorts before B yet gets e:, since B is still mounted with d:.
  EXPECT_EQ(Mounted({"A", "B"}), (LetterMap{{"A", 'e'}, {"B", 'd'}}));
  EXPECT_EQ(Mounted({"A"}), (LetterMap{{"A", 'e'}}));
  // Inserted again: its own letter, though A sorts first.
  EXPECT_EQ(Mounted({"A", "B"}), (LetterMap{{"A", 'e'}, {"B", 'd'}}));
  EXPECT_EQ(Mounted({}), LetterMap{});
  // A restart: both at once, each with its own.
  present_.clear();
  EXPECT_EQ(Mounted({"A", "B"}), (LetterMap{{"A", 'e'}, {"B", 'd'}}));
}

TEST_F(Letters, MediaInsertedOneAtATimeShareALetter) {
  EXPECT_EQ(Mounted({"one"}), (LetterMap{{"one", 'd'}}));
  EXPECT_EQ(Mounted({}), LetterMap{});
  // With one gone, two gets d:, the lowest free letter.
  EXPECT_EQ(Mounted({"two"}), (LetterMap{{"two", 'd'}}));
  // Its own letter taken: the lowest free, and its own again next time.
  EXPECT_EQ(Mounted({"one", "two"}), (LetterMap{{"one", 'e'}, {"two", 'd'}}));
  EXPECT_EQ(Mounted({}), LetterMap{});
  // Nothing else is mounted, so d: is both the letter one remembers and the lowest free.
  EXPECT_EQ(Mounted({"one"}), (LetterMap{{"one", 'd'}}));
}

TEST_F(Letters, OneLetterAVolumeAndNoneBeyondZ) {
  std::vector<Volume> volumes;
  // Twenty-four volumes v00 to v23 plus a second point of v00 make 25 entries for the 23 letters
  // d: to z:.
  for (int i = 0; i < 24; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "v%02d", i);
    volumes.push_back({name, DriveKind::Fixed, std::string("/mnt/") + name});
  }
  // The same volume mounted at a second point.
  volumes.push_back({"v00", DriveKind::Fixed, "/mnt/zz"});
  const auto given = GiveLetters(volumes, {}, memory_);
  // The second point of v00 gets no letter of its own, and v23 finds none left after z:, so 23
  // remain, ending with v22.
  ASSERT_EQ(given.size(), 23u);  // d: .. z:
  EXPECT_EQ(given.front().volume.point, "/mnt/v00");
  EXPECT_EQ(given.back().letter, 'z');
  EXPECT_EQ(given.back().volume.identity, "v22");
}

TEST(LetterMemory, KeepsEachIdentityExactlyInItsText) {
  LetterMemory memory;
  // Holds a space, a backslash and UTF-8 bytes, each of which the file text must escape.
  const std::string odd = "dev:8:17:My Stick\\\xE3\x81\x82";
  EXPECT_TRUE(memory.Remember(odd, 'e'));
  EXPECT_TRUE(memory.Remember("uuid:1234-ABCD", 'd'));
  // A known identity is refused and keeps d:, as LetterOf shows below.
  EXPECT_FALSE(memory.Remember("uuid:1234-ABCD", 'f'));
  const std::string text = memory.Text();
  // An entry is "letter: identity" on its own line, with the space, the backslash and each byte
  // beyond ASCII as three-digit octal escapes.
  EXPECT_NE(text.find("e: dev:8:17:My\\040Stick\\134\\343\\201\\202\n"), std::string::npos) << text;
  LetterMemory again;
  // Read skips lines it cannot take: c:, an entry with no blank after the colon, a bad escape and
  // an empty identity; so Text() gives back the same two entries.
  again.Read(text + "c: uuid:system\nq:missing-blank\nr: bad\\9\nz: \n");
  EXPECT_EQ(again.LetterOf(odd), 'e');
  EXPECT_EQ(again.LetterOf("uuid:1234-ABCD"), 'd');
  EXPECT_EQ(again.LetterOf("uuid:system"), 0);
  EXPECT_EQ(again.Text(), text);
}

TEST(DetectedDrives, TheLettersOutliveTheProgramInTheirFile) {
  testing_support::TempDrives drives;
  // The letters are kept in drives.seen under the temporary root, where a second DetectedDrives
  // reads them back.
  const std::string file = drives.Root() + "/drives.seen";
  const auto mounts = [](std::vector<const char*> points) {
    std::string text = Line(1, "254:1", "/", "ext4", "/dev/vda1");
    int id = 2;
    // Every mount is tmpfs from source tmpfs, so the identity depends only on the point and each
    // volume is of kind Ram.
    for (const char* point : points) text += Line(id++, "0:50", point, "tmpfs", "tmpfs");
    return ParseMountInfo(text);
  };
  {
    DetectedDrives first(file, FakeProbes());
    first.Update(mounts({"/media/me/B"}));
    first.Update(mounts({"/media/me/A", "/media/me/B"}));
  }
  // Another start, both mounted: A sorts first but B keeps d:.
  DetectedDrives second(file, FakeProbes());
  const std::vector<DriveMapping> table = second.Update(mounts({"/media/me/A", "/media/me/B"}));
  ASSERT_EQ(table.size(), 3u);
  // The root "/" takes c: ahead of the detected volumes, which start at d:.
  EXPECT_EQ(table[0].letter, 'c');
  EXPECT_EQ(table[0].hostFolder, "/");
  EXPECT_EQ(table[1].letter, 'd');
  EXPECT_EQ(table[1].hostFolder, "/media/me/B");
  EXPECT_EQ(table[1].kind, DriveKind::Ram);
  EXPECT_EQ(table[2].letter, 'e');
  EXPECT_EQ(table[2].hostFolder, "/media/me/A");
}

}  // namespace
}  // namespace platform::posix
