/*
 * Folder picker dialog: a drive list above a folder tree, where picking a drive reopens the tree
 * on that drive. Both start on the start folder's drive. Each show reads the drive table again and
 * points the tree at the selected drive. OK stores the tree's open folder in selectedDir_ and
 * Cancel clears it. Both then close the dialog, and the caller reads SelectedDir afterwards.
 */
#include "ui/qt/add_target.h"

#include "ui/common/form_layout.h"
#include "ui/common/form_texts.h"
#include "ui/qt/directory_list_box.h"
#include "ui/qt/drive_combo_box.h"
#include "ui/qt/form_button.h"
#include "ui/qt/form_controls.h"
#include "ui/qt/form_font.h"
#include "ui/qt/guarded.h"
#include "ui/qt/start_folder.h"

namespace ui {

TForm4::TForm4(QWidget* parent)
    : FormDialog(parent, FormBorder::Dialog, FormPlacement::At({layout::form4::kPlace.x, layout::form4::kPlace.y})) {
  setObjectName(QStringLiteral("Form4"));
  namespace lay = layout::form4;
  setWindowTitle(Text(texts::kForm3Caption));
  setFont(FormFont(lay::kFontHeight));
  setFixedSize(lay::kClient.width, lay::kClient.height);

  const std::string startFolder = StartFolder();
  // The combo starts on the start folder's first character, its drive letter.
  DirCombo = new DriveComboBox(QStringLiteral("DirCombo"), startFolder.front(), this);
  DirCombo->setGeometry(At(lay::kDirCombo));
  Label1 = PlaceLabel(this, QStringLiteral("Label1"), Text(texts::kForm4Label1), At(lay::kLabel1));
  Label2 = PlaceLabel(this, QStringLiteral("Label2"), Text(texts::kForm4Label2), At(lay::kLabel2));
  DirListBox = new DirectoryListBox(QStringLiteral("DirListBox"), startFolder, this);
  DirListBox->setGeometry(At(lay::kDirListBox));
  Button1 = new FormButton(QStringLiteral("Button1"), Text(texts::kOk), this);
  Button1->setGeometry(At(lay::kButton1));
  Button2 = new FormButton(QStringLiteral("Button2"), Text(texts::kCancel), this);
  Button2->setGeometry(At(lay::kButton2));

  connect(DirCombo, &DriveComboBox::DriveChanged, this, Guarded(this, &TForm4::DirComboChange));
  connect(Button1, &FormButton::clicked, this, Guarded(this, &TForm4::Button1Click));
  connect(Button2, &FormButton::clicked, this, Guarded(this, &TForm4::Button2Click));
  // Tab runs from the tree to OK, then Cancel, then back round to the drive list.
  setTabOrder(DirListBox, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, DirCombo);
}

void TForm4::FormShow() {
  DirCombo->Reload();
  // The tree takes the focus on each show, so keys act on the folders first.
  DirListBox->setFocus();
  // When the tree already shows this drive, SetDrive leaves it alone, so the folder open at the
  // last showing stays open.
  DirListBox->SetDrive(DirCombo->Drive());
}

void TForm4::DirComboChange() { DirListBox->SetDrive(DirCombo->Drive()); }

void TForm4::Button1Click() {
  selectedDir_ = DirListBox->Directory();
  close();
}

void TForm4::Button2Click() {
  // An empty selection is how the caller tells a Cancel from an OK.
  selectedDir_.clear();
  close();
}

}  // namespace ui
