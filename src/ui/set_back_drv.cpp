/*
 * A dialog for choosing the backup medium's drive: a drive combo box and an OK button. OK stores
 * the chosen drive as text such as "E:" and closes.
 */
#include "ui/set_back_drv.h"

#include "ui/drive_combo_box.h"
#include "ui/form_button.h"
#include "ui/form_font.h"
#include "ui/guarded.h"
#include "ui/start_folder.h"

namespace ui {

TForm2::TForm2(QWidget* parent)
    : FormDialog(parent, FormBorder::Dialog, FormPlacement::Centred()) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("バックアップメディアの ドライブ番号設定"));
  setFont(FormFont(15));
  setFixedSize(266, 101);

  // StartFolder always returns a drive path, never empty, so front() is its drive letter and the
  // box starts on that drive.
  DirBox1 = new DriveComboBox(QStringLiteral("DirBox1"), StartFolder().front(), this);
  DirBox1->setGeometry(24, 16, 177, 21);
  Button1 = new FormButton(QStringLiteral("Button1"), QStringLiteral("OK"), this);
  Button1->setGeometry(56, 56, 105, 33);
  connect(Button1, &FormButton::clicked, this, Guarded(this, &TForm2::Button1Click));
  setTabOrder(DirBox1, Button1);
}

void TForm2::FormShow() {
  // The drive list is reloaded at each showing, so drives that appeared or vanished since the last
  // one are taken into account.
  DirBox1->Reload();
  DirBox1->setFocus();
}

void TForm2::Button1Click() {
  // Drive 'E' gives "E:"; closing the window without OK leaves driveText_ as it was.
  driveText_ = std::string{DirBox1->Drive(), ':'};
  close();
}

}  // namespace ui
