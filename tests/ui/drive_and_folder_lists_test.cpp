// The drive list's entries and the folder tree's chain of folders.
#include <QComboBox>

#include "platform/env.h"
#include "scoped_env.h"
#include "temp_drives.h"
#include "text_forms.h"
#include "ui/common/folder_path.h"
#include "ui/qt/drive_combo_box.h"
#include "ui_test_support.h"

using platform::DriveInfo;
using platform::DriveKind;
using testing_support::Cp932;

// Lets DriveKind be held in a QVariant.
Q_DECLARE_METATYPE(DriveKind)

namespace {

// A drive table as a system would report it, unknown kinds included.
class TableEnv : public platform::EnvWrapper {
 public:
  using platform::EnvWrapper::EnvWrapper;
  // Returns the table as it stands at each call, so a test that edits drives changes what the next
  // read sees.
  std::vector<DriveInfo> Drives() override { return drives; }

  // The fields hold a letter, a kind, a label, an empty field and a path. The tests below expect
  // the drive of Unknown kind to be left out of the list.
  std::vector<DriveInfo> drives = {{'c', DriveKind::Fixed, "SYSTEM", "", "/"},
                                   {'e', DriveKind::Removable, "MO", "", "/media/me/MO"},
                                   {'q', DriveKind::Unknown, "", "", ""}};
};

// Each folder's bytes are compared as hex, so CP932 names are checked byte for byte without any
// decoding.
QStringList Chain(const std::string& dir) {
  QStringList chain;
  for (const std::string& folder : ui::FolderChain(dir))
    chain << QByteArray::fromStdString(folder).toHex(' ');
  return chain;
}

QString Hex(const std::string& bytes) { return QByteArray::fromStdString(bytes).toHex(' '); }

}  // namespace

class DriveAndFolderListsTest : public QObject {
  Q_OBJECT

 private slots:
  void driveListHasEveryKnownDriveWithAPicture() {
    testing_support::TempDrives drives;
    TableEnv table(drives.env());
    testing_support::ScopedEnv installed(&table);
    // The start drive is given in upper case. Drive() is expected to report it in lower case.
    ui::DriveComboBox list(QStringLiteral("DirBox1"), 'E', nullptr);
    QCOMPARE(list.count(), 2);
    // The label SYSTEM is shown lower-cased in brackets, and e:'s label MO shows only in its
    // tooltip.
    QCOMPARE(list.itemText(0), QStringLiteral("c: [system]"));
    QCOMPARE(list.itemText(1), QStringLiteral("e:"));
    QVERIFY(!list.itemIcon(0).isNull());
    QCOMPARE(list.Drive(), 'e');  // the start drive, in lower case
    // The tip tells media apart; the entry's text stays as it is.
    QCOMPARE(list.itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("MO  /media/me/MO"));
  }

  void driveListOpensWithAMediumInsertedSinceItWasRead() {
    testing_support::TempDrives drives;
    TableEnv table(drives.env());
    testing_support::ScopedEnv installed(&table);
    ui::DriveComboBox list(QStringLiteral("DirBox1"), 'E', nullptr);
    list.show();
    // d: is inserted between c: and e: after the list has read its table, so only a fresh read at
    // showPopup can show it.
    table.drives.insert(table.drives.begin() + 1, {'d', DriveKind::Removable, "STICK", "", "/media/me/STICK"});
    list.showPopup();
    QCOMPARE(list.count(), 3);
    // d: takes row 1 and pushes e: to row 2, while the selected drive stays e:.
    QCOMPARE(list.itemText(1), QStringLiteral("d:"));
    QCOMPARE(list.itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("STICK  /media/me/STICK"));
    QCOMPARE(list.Drive(), 'e');  // the selection stays
    list.hidePopup();
  }

  // 0x95 0x5C is one character whose second byte is "\".
  void folderChainSkipsSecondBytes_data() {
    QTest::addColumn<QByteArray>("dir");
    QTest::addColumn<QStringList>("chain");
    // A lower-case drive letter comes back upper-cased as the root C:\.
    QTest::newRow("root") << QByteArray("c:\\") << QStringList{Hex("C:\\")};
    QTest::newRow("nested, trailing separator")
        << QByteArray("C:\\a\\b\\") << QStringList{Hex("C:\\"), Hex("C:\\a"), Hex("C:\\a\\b")};
    // If the second byte of the character were taken for a separator, the chain would gain a link
    // cut off inside the character.
    QTest::newRow("double-byte name")
        << QByteArray::fromStdString(Cp932("C:\\表\\x"))
        << QStringList{Hex("C:\\"), Hex(Cp932("C:\\表")), Hex(Cp932("C:\\表\\x"))};
    // Doubled separators give the same chain as single ones.
    QTest::newRow("doubled separators")
        << QByteArray("C:\\\\a\\\\b") << QStringList{Hex("C:\\"), Hex("C:\\a"), Hex("C:\\a\\b")};
  }
  void folderChainSkipsSecondBytes() {
    QFETCH(QByteArray, dir);
    QFETCH(QStringList, chain);
    QCOMPARE(Chain(dir.toStdString()), chain);
  }

  void folderDisplayNameIsTheLastName_data() {
    QTest::addColumn<QByteArray>("dir");
    QTest::addColumn<QString>("name");
    // A bare drive with no separator is named by its root, C:\.
    QTest::newRow("root") << QByteArray("c:") << Hex("C:\\");
    QTest::newRow("trailing separator") << QByteArray("C:\\a\\b\\") << Hex("b");
    // The last name is the whole double-byte character, not the bytes after its second byte.
    QTest::newRow("second byte 0x5C") << QByteArray::fromStdString(Cp932("C:\\a\\表")) << Hex(Cp932("表"));
  }
  void folderDisplayNameIsTheLastName() {
    QFETCH(QByteArray, dir);
    QFETCH(QString, name);
    QCOMPARE(Hex(ui::FolderDisplayName(dir.toStdString())), name);
  }
};

MURAVELT_UI_TEST_MAIN(DriveAndFolderListsTest)
#include "drive_and_folder_lists_test.moc"
