/*
 * Drive list combo box. Reload rebuilds the entries from the platform's drive table with signals
 * blocked. Each entry holds its lower-case letter as data and the drive's tip text. drive_ follows
 * the selection. Reload runs at construction, whenever the popup opens and when a form calls it.
 * DriveChanged is emitted only on the user's choice.
 */
#include "ui/qt/drive_combo_box.h"

#include <QIcon>
#include <QSignalBlocker>
#include <QStyle>
#include <cctype>

#include "engine/drive_entry_text.h"
#include "ui/qt/qcp932.h"

namespace ui {

namespace {

char Lower(char letter) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

QIcon PictureOf(const QStyle& style, platform::DriveKind kind) {
  switch (kind) {
    case platform::DriveKind::Removable: return style.standardIcon(QStyle::SP_DriveFDIcon);
    case platform::DriveKind::CdRom: return style.standardIcon(QStyle::SP_DriveCDIcon);
    case platform::DriveKind::Network: return style.standardIcon(QStyle::SP_DriveNetIcon);
    // The styles have no picture of a RAM disk.
    case platform::DriveKind::Ram: return QIcon(QStringLiteral(":/muravelt/drive-ram.svg"));
    case platform::DriveKind::Fixed:
    case platform::DriveKind::Unknown: break;
  }
  return style.standardIcon(QStyle::SP_DriveHDIcon);
}

}  // namespace

DriveComboBox::DriveComboBox(const QString& objectName, char startDrive, QWidget* parent)
    : QComboBox(parent), drive_(Lower(startDrive)) {
  setObjectName(objectName);
  Reload();
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index -1, as after a clear, leaves drive_ unchanged.
    if (index >= 0) drive_ = itemData(index).toChar().toLatin1();
  });
  // activated fires only on the user's choice, so SetDrive and Reload do not emit DriveChanged.
  connect(this, &QComboBox::activated, this, &DriveComboBox::DriveChanged);
}

void DriveComboBox::SetDrive(char letter) {
  // Letters are stored lower case, so SetDrive('D') finds the 'd' entry.
  const int index = findData(QChar::fromLatin1(Lower(letter)));
  if (index >= 0) setCurrentIndex(index);
}

void DriveComboBox::Reload() {
  // Blocking signals keeps the clear and refill from moving drive_ through currentIndexChanged.
  const QSignalBlocker quiet(this);
  clear();
  for (const platform::DriveInfo& drive : platform::Env::Default()->Drives()) {
    // Drives of unknown kind are left out of the list.
    if (drive.kind == platform::DriveKind::Unknown) continue;
    addItem(PictureOf(*style(), drive.kind), FromCp932(engine::DriveEntryText(drive)),
            QChar::fromLatin1(Lower(drive.letter)));
    setItemData(count() - 1, FromCp932(engine::DriveTipText(drive)), Qt::ToolTipRole);
  }
  const int index = findData(QChar::fromLatin1(drive_));
  if (index >= 0) {
    setCurrentIndex(index);
  } else if (count() > 0) {
    setCurrentIndex(0);
    drive_ = itemData(0).toChar().toLatin1();
  }
}

void DriveComboBox::showPopup() {
  Reload();
  QComboBox::showPopup();
}

}  // namespace ui
