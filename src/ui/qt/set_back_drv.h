// The drive selection dialog: the user picks the drive of the backup
// medium; DriveText is the result, kept between showings.
#pragma once

#include <string>

#include "ui/qt/form_dialog.h"

namespace ui {

class DriveComboBox;
class FormButton;

class TForm2 : public FormDialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);

  // The drive letter in lower case followed by ":", such as "e:"; empty
  // until the first OK.
  const std::string& DriveText() const { return driveText_; }
  // Whether the last showing ended with OK: closed any other way it chose
  // nothing.
  bool Chosen() const { return chosen_; }

  // The next showing opens the list on the drive of drive ("e:") when it
  // is listed; empty: where the list was.
  void OpenOn(const std::string& drive) { openOn_ = drive; }

  void Button1Click();

 protected:
  void FormShow() override;

 private:
  DriveComboBox* DirBox1;
  FormButton* Button1;
  std::string driveText_;
  std::string openOn_;
  bool chosen_ = false;
};

}  // namespace ui
