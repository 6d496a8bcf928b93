/*
 * Tests the record of which folder lists are trusted, one entry per medium. Each test writes a
 * list as Muravelt.txt on a mapped drive, loads it, and then checks TrustList, TrustSavedList,
 * IsListTrusted and UntrustMedium against that medium's letter. Trust is tied to the medium and to
 * the folders the list would copy. Comments, line endings and unknown keys are left out of it. The
 * tests also cover a missing medium and a save left unfinished.
 */
#include "engine/trusted_lists.h"

#include <gtest/gtest.h>

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "platform/errors.h"
#include "temp_drives.h"

namespace {

using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

class TrustedListsTest : public ::testing::Test {
 protected:
  // Only e: and f: are mapped, so the q: test meets a medium that is not there.
  TrustedListsTest() {
    drives_.Map('e');
    drives_.Map('f');
  }
  platform::Env* env() { return platform::Env::Default(); }
  // Writes the text as the medium's list before loading it. A failed load is reported as a test
  // failure, but the list is still returned so the test can go on.
  engine::FolderListData Loaded(char letter, const std::string& text) {
    WriteHostFile(drives_.Host(letter, "Muravelt.txt"), text);
    engine::FolderListData list;
    EXPECT_TRUE(engine::LoadFolderList(env(), std::string(1, letter) + ":", list));
    return list;
  }
  testing_support::TempDrives drives_;
};

TEST_F(TrustedListsTest, TrustsAListOnItsOwnMediumOnly) {
  const engine::FolderListData list = Loaded('e', "DIR=C:\\Photos\r\n");
  EXPECT_FALSE(engine::IsListTrusted(env(), "e:", list));

  engine::TrustList(env(), "e:", list);
  EXPECT_TRUE(engine::IsListTrusted(env(), "e:", list));
  // The same list copied onto another medium is that medium's new list.
  EXPECT_FALSE(engine::IsListTrusted(env(), "f:", Loaded('f', "DIR=C:\\Photos\r\n")));

  EXPECT_TRUE(engine::UntrustMedium(env(), "e:"));
  EXPECT_FALSE(engine::IsListTrusted(env(), "e:", list));
  EXPECT_FALSE(engine::UntrustMedium(env(), "e:"));
}

struct EditCase {
  const char* edited;
  bool stillTrusted;
};

// gtest names each parameter case by its edited text.
void PrintTo(const EditCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.edited); }

class TrustedListEditTest : public TrustedListsTest,
                            public ::testing::WithParamInterface<EditCase> {};

// Only what changes the folders that would be copied makes a list new.
TEST_P(TrustedListEditTest, AListEditedElsewhereIsNew) {
  engine::TrustList(env(), "e:", Loaded('e', "CMT=Stick\r\nDIR=C:\\A\r\nDIR=C:\\B\r\n"));
  EXPECT_EQ(engine::IsListTrusted(env(), "e:", Loaded('e', GetParam().edited)),
            GetParam().stillTrusted);
}

// The first three cases keep the same folders in the same order and stay trusted. The first is
// identical, the second has another comment and bare LF endings, and the third drops the comment
// and adds an unknown key. The last four change the folders: one added, order swapped, one
// dropped. The final case turns the lines into C:\AD and a line with no DIR key.
INSTANTIATE_TEST_SUITE_P(
    Edits, TrustedListEditTest,
    ::testing::Values(EditCase{"CMT=Stick\r\nDIR=C:\\A\r\nDIR=C:\\B\r\n", true},
                      EditCase{"CMT=Renamed\nDIR=C:\\A\nDIR=C:\\B", true},
                      EditCase{"DIR=C:\\A\r\nDIR=C:\\B\r\nx=y\r\n", true},
                      EditCase{"CMT=Stick\r\nDIR=C:\\A\r\nDIR=C:\\B\r\nDIR=C:\\\r\n", false},
                      EditCase{"CMT=Stick\r\nDIR=C:\\B\r\nDIR=C:\\A\r\n", false},
                      EditCase{"CMT=Stick\r\nDIR=C:\\A\r\n", false},
                      EditCase{"CMT=Stick\r\nDIR=C:\\AD\r\nIR=C:\\B\r\n", false}));

TEST_F(TrustedListsTest, ASavedListIsTrustedAsTheMediumHoldsIt) {
  engine::FolderListData list = Loaded('e', "DIR=C:\\A\r\n");
  list.Comment = "Stick";
  list.Lines.Add("DIR=C:\\New");
  engine::SaveFolderList("e:", list);  // the saved list holds the comment line too
  engine::TrustSavedList(env(), "e:");
  EXPECT_TRUE(engine::IsListTrusted(env(), "e:", Loaded('e', ReadHostFile(drives_.Host('e', "Muravelt.txt")))));
}

TEST_F(TrustedListsTest, KeepsEveryOtherMediumsRecord) {
  engine::TrustList(env(), "e:", Loaded('e', "DIR=C:\\A\r\n"));
  engine::TrustList(env(), "f:", Loaded('f', "DIR=C:\\B\r\n"));
  engine::TrustList(env(), "e:", Loaded('e', "DIR=C:\\C\r\n"));  // replaces e:'s
  EXPECT_TRUE(engine::IsListTrusted(env(), "f:", Loaded('f', "DIR=C:\\B\r\n")));
  EXPECT_TRUE(engine::IsListTrusted(env(), "e:", Loaded('e', "DIR=C:\\C\r\n")));
  EXPECT_FALSE(engine::IsListTrusted(env(), "e:", Loaded('e', "DIR=C:\\A\r\n")));
}

TEST_F(TrustedListsTest, AMediumThatIsNotThereIsNeitherTrustedNorTrustable) {
  const engine::FolderListData list = Loaded('e', "DIR=C:\\A\r\n");
  EXPECT_FALSE(engine::IsListTrusted(env(), "q:", list));
  EXPECT_THROW(engine::TrustList(env(), "q:", list), platform::EFOpenError);
}

// A trust killed while it saved the record leaves its new file beside it;
// the next look at the record removes it and keeps the record.
TEST_F(TrustedListsTest, ALookAtTheRecordRemovesAnUnfinishedSave) {
  const engine::FolderListData list = Loaded('e', "DIR=C:\\Photos\r\n");
  engine::TrustList(env(), "e:", list);
  const std::string unfinished = engine::TrustRecordPath() + ".new";
  // Stands in for a killed save by creating the empty .new file beside a real record.
  const std::int32_t h = env()->FileCreate(unfinished, platform::Share::Exclusive);
  ASSERT_GT(h, 0);
  ASSERT_TRUE(env()->FileClose(h));
  EXPECT_TRUE(engine::IsListTrusted(env(), "e:", list));
  EXPECT_FALSE(env()->FileExists(unfinished));
  // The look at the record must not leave its lock file behind.
  EXPECT_FALSE(env()->FileExists(engine::TrustRecordPath() + ".lck"));
}

}  // namespace
