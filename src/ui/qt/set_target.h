// The folder list editor: shows the program's one FolderList and edits it
// in place; OK writes it to the medium after a confirmation. Modeless.
#pragma once

#include "ui/qt/form_dialog.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace ui {

class FormButton;
class TForm4;

class TForm3 : public FormDialog {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* parent = nullptr);

  // The folder picker that "追加" shows; set once after it is created.
  void SetPicker(TForm4* picker) { picker_ = picker; }

  // Shows FolderList's lines and comment again (after a load elsewhere).
  void ShowFolderList();

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

 protected:
  void FormShow() override;

 private:
  TForm4* picker_ = nullptr;
  QLabel* Label1;
  QLineEdit* Edit1;
  QListWidget* ListBox1;
  FormButton* Button1;
  FormButton* Button2;
  FormButton* Button3;
  FormButton* Button4;
};

}  // namespace ui
