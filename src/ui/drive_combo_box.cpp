/*
 * A drive picker whose items carry their lower-case letter as data. drive_ follows the current
 * item, and Reload rebuilds the items from the drive table without emitting signals. DriveChanged
 * comes from activated, so only a user's choice emits it.
 */
#include "ui/drive_combo_box.h"

#include <QSignalBlocker>
#include <QStyle>
#include <cctype>

#include "ui/qcp932.h"

namespace ui {

namespace {

char Lower(char letter) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

// Fixed and Unknown drives have no picture of their own and take the hard-disk icon.
QStyle::StandardPixmap PictureOf(platform::DriveKind kind) {
  switch (kind) {
    case platform::DriveKind::Removable: return QStyle::SP_DriveFDIcon;
    case platform::DriveKind::CdRom: return QStyle::SP_DriveCDIcon;
    case platform::DriveKind::Network: return QStyle::SP_DriveNetIcon;
    case platform::DriveKind::Ram: return QStyle::SP_ComputerIcon;
    case platform::DriveKind::Fixed:
    case platform::DriveKind::Unknown: break;
  }
  return QStyle::SP_DriveHDIcon;
}

}  // namespace

QString DriveEntryText(const platform::DriveInfo& drive) {
  // Example: a fixed drive E labelled DATA reads "e: [data]", and a removable drive shows just
  // "e:".
  QString text = QChar::fromLatin1(Lower(drive.letter)) + QLatin1Char(':');
  switch (drive.kind) {
    case platform::DriveKind::Fixed:
    case platform::DriveKind::CdRom:
    case platform::DriveKind::Ram:
      if (!drive.label.empty())
        text += QStringLiteral(" [") + FromCp932(drive.label).toLower() + QLatin1Char(']');
      break;
    case platform::DriveKind::Network:
      if (!drive.networkName.empty()) text += QLatin1Char(' ') + FromCp932(drive.networkName);
      break;
    case platform::DriveKind::Removable:
    case platform::DriveKind::Unknown:
      break;
  }
  return text;
}

DriveComboBox::DriveComboBox(const QString& objectName, char startDrive, QWidget* parent)
    : QComboBox(parent), drive_(Lower(startDrive)) {
  setObjectName(objectName);
  Reload();
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    // A cleared box reports index -1; drive_ keeps its letter then.
    if (index >= 0) drive_ = itemData(index).toChar().toLatin1();
  });
  connect(this, &QComboBox::activated, this, &DriveComboBox::DriveChanged);
}

void DriveComboBox::SetDrive(char letter) {
  const int index = findData(QChar::fromLatin1(Lower(letter)));
  // An unknown letter leaves the selection and drive_ as they are.
  if (index >= 0) setCurrentIndex(index);
}

void DriveComboBox::Reload() {
  // Blocking signals keeps clear() and setCurrentIndex from updating drive_ through the lambda, so
  // the old letter survives to be looked up below.
  const QSignalBlocker quiet(this);
  clear();
  for (const platform::DriveInfo& drive : platform::Env::Default()->Drives()) {
    if (drive.kind == platform::DriveKind::Unknown) continue;
    addItem(style()->standardIcon(PictureOf(drive.kind)), DriveEntryText(drive),
            QChar::fromLatin1(Lower(drive.letter)));
  }
  const int index = findData(QChar::fromLatin1(drive_));
  if (index >= 0) {
    setCurrentIndex(index);
  } else if (count() > 0) {
    setCurrentIndex(0);
    drive_ = itemData(0).toChar().toLatin1();
  }
}

}  // namespace ui
