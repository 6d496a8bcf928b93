/*
 * A modal folder picker with a drive combo and a directory list, both starting at StartFolder().
 * Changing the combo's drive moves the list to that drive. OK or Cancel closes the window: OK
 * keeps the list's open folder in selectedDir_, and Cancel empties it, so an empty selection means
 * nothing was chosen.
 */
#include "ui/add_target.h"

#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/form_button.h"
#include "ui/form_controls.h"
#include "ui/form_font.h"
#include "ui/guarded.h"
#include "ui/start_folder.h"

namespace ui {

TForm4::TForm4(QWidget* parent)
    : FormDialog(parent, FormBorder::Dialog, FormPlacement::At({200, 107})) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QStringLiteral("バックアップ対象のフォルダ指定"));
  setFont(FormFont(15));
  setFixedSize(375, 278);

  // StartFolder() must not be empty, because front() takes its first character as the combo's
  // drive.
  const std::string startFolder = StartFolder();
  DirCombo = new DriveComboBox(QStringLiteral("DirCombo"), startFolder.front(), this);
  DirCombo->setGeometry(8, 8, 257, 21);
  Label1 = PlaceLabel(this, QStringLiteral("Label1"),
                      QStringLiteral("目的のフォルダをダブルクリックして"), {8, 36, 255, 15});
  Label2 = PlaceLabel(this, QStringLiteral("Label2"),
                      QStringLiteral("アイコン表示を開いた形にして [OK]をクリック"),
                      {8, 55, 325, 15});
  DirListBox = new DirectoryListBox(QStringLiteral("DirListBox"), startFolder, this);
  DirListBox->setGeometry(8, 76, 257, 189);
  Button1 = new FormButton(QStringLiteral("Button1"), QStringLiteral("OK"), this);
  Button1->setGeometry(280, 8, 81, 33);
  Button2 = new FormButton(QStringLiteral("Button2"), QStringLiteral("Cancel"), this);
  Button2->setGeometry(280, 232, 81, 33);

  connect(DirCombo, &DriveComboBox::DriveChanged, this, Guarded(this, &TForm4::DirComboChange));
  connect(Button1, &FormButton::clicked, this, Guarded(this, &TForm4::Button1Click));
  connect(Button2, &FormButton::clicked, this, Guarded(this, &TForm4::Button2Click));
  // Tab runs from the list to OK, then Cancel, then back round to the drive combo.
  setTabOrder(DirListBox, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, DirCombo);
}

void TForm4::FormShow() {
  // The combo is reloaded before its Drive() is read below for the list.
  DirCombo->Reload();
  DirListBox->setFocus();
  DirListBox->SetDrive(DirCombo->Drive());
}

void TForm4::DirComboChange() { DirListBox->SetDrive(DirCombo->Drive()); }

void TForm4::Button1Click() {
  selectedDir_ = DirListBox->Directory();
  close();
}

void TForm4::Button2Click() {
  // An empty selectedDir_ is how the closed picker tells its caller that no folder was chosen.
  selectedDir_.clear();
  close();
}

}  // namespace ui
