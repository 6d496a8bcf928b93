// The folder picker: a drive list and a folder tree; SelectedDir is the
// result, kept between showings.
#pragma once

#include <string>

#include "ui/qt/form_dialog.h"

class QLabel;

namespace ui {

class DirectoryListBox;
class DriveComboBox;
class FormButton;

class TForm4 : public FormDialog {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent = nullptr);

  // The folder of the last OK (such as "C:\Work\Data", a root as "C:\");
  // empty after Cancel and before the first OK.
  const std::string& SelectedDir() const { return selectedDir_; }

  void DirComboChange();
  void Button1Click();
  void Button2Click();

 protected:
  void FormShow() override;

 private:
  DriveComboBox* DirCombo;
  QLabel* Label1;
  QLabel* Label2;
  DirectoryListBox* DirListBox;
  FormButton* Button1;
  FormButton* Button2;
  std::string selectedDir_;
};

}  // namespace ui
