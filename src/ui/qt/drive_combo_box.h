// The drive list: one entry per drive of the platform's table, in letter
// order (engine/drive_entry_text.h), with a picture of its kind and, as
// its tip, the drive's label and place. The list is read again each time
// it opens, so a medium inserted a moment ago is in it.
#pragma once

#include <QComboBox>

#include "platform/env.h"

namespace ui {

class DriveComboBox : public QComboBox {
  Q_OBJECT
 public:
  DriveComboBox(const QString& objectName, char startDrive, QWidget* parent);

  // The selected drive letter, always lower case.
  char Drive() const { return drive_; }
  // Selects letter when the list has it.
  void SetDrive(char letter);
  // Reads the drive table again, keeping the selected drive when it is
  // still there. Sends no change.
  void Reload();
  // Reads the table again first.
  void showPopup() override;

 signals:
  // The user picked another entry.
  void DriveChanged();

 private:
  char drive_;
};

}  // namespace ui
