/*
 * Builds the drive selection dialog and tracks its result. Each showing clears chosen_, reloads
 * the drive list and opens on the drive set by OpenOn. OK stores the drive as a letter followed by
 * a colon and marks the choice before closing.
 */
#include "ui/qt/set_back_drv.h"

#include "ui/common/form_layout.h"
#include "ui/common/form_texts.h"
#include "ui/qt/drive_combo_box.h"
#include "ui/qt/form_controls.h"
#include "ui/qt/form_button.h"
#include "ui/qt/form_font.h"
#include "ui/qt/guarded.h"
#include "ui/qt/start_folder.h"

namespace ui {

TForm2::TForm2(QWidget* parent)
    : FormDialog(parent, FormBorder::Dialog, FormPlacement::Centred()) {
  setObjectName(QStringLiteral("Form2"));
  namespace lay = layout::form2;
  setWindowTitle(Text(texts::kForm2Caption));
  setFont(FormFont(lay::kFontHeight));
  setFixedSize(lay::kClient.width, lay::kClient.height);

  // The list starts on the drive whose letter is the first character of StartFolder().
  DirBox1 = new DriveComboBox(QStringLiteral("DirBox1"), StartFolder().front(), this);
  DirBox1->setGeometry(At(lay::kDirBox1));
  Button1 = new FormButton(QStringLiteral("Button1"), Text(texts::kOk), this);
  Button1->setGeometry(At(lay::kButton1));
  connect(Button1, &FormButton::clicked, this, Guarded(this, &TForm2::Button1Click));
  setTabOrder(DirBox1, Button1);
}

void TForm2::FormShow() {
  // This is reset on every showing, so a close without OK reports no choice even after an earlier
  // OK.
  chosen_ = false;
  DirBox1->Reload();
  // After OpenOn("e:") the list moves to 'e'. An empty value keeps the current selection.
  if (!openOn_.empty()) DirBox1->SetDrive(openOn_.front());
  DirBox1->setFocus();
}

void TForm2::Button1Click() {
  // For drive 'e' this gives "e:". chosen_ is set before close, so the caller's Chosen() sees it
  // once exec returns.
  driveText_ = std::string{DirBox1->Drive(), ':'};
  chosen_ = true;
  close();
}

}  // namespace ui
