/*
 * Builds the folder list editor with fixed geometry and edits the global engine::FolderList in
 * place: the comment on every user edit, and lines through Add and Delete. ListBox1 row n mirrors
 * FolderList.Lines line n; Add and Delete keep this by changing both together. OK saves after a
 * warning dialog and closes, and SetPicker has to be called before Add is pressed.
 */
#include "ui/set_target.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "engine/folder_list.h"
#include "platform/dialogs.h"
#include "platform/env.h"
#include "ui/add_target.h"
#include "ui/cp932_validator.h"
#include "ui/form_button.h"
#include "ui/form_controls.h"
#include "ui/form_font.h"
#include "ui/guarded.h"
#include "ui/qcp932.h"

namespace ui {

TForm3::TForm3(QWidget* parent)
    : FormDialog(parent, FormBorder::Dialog, FormPlacement::Centred()) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("バックアップ対象のフォルダ指定"));
  setFont(FormFont(15));
  setFixedSize(618, 383);

  Label1 = PlaceLabel(this, QStringLiteral("Label1"), QStringLiteral("コメント："),
                      {16, 12, 75, 15});
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(96, 8, 513, 23);
  Edit1->setValidator(new Cp932Validator(Edit1));
  // The last argument is the row height, 15, the same as the form's font height.
  ListBox1 = PlaceListBox(this, QStringLiteral("ListBox1"), {8, 40, 601, 289}, 15);
  Button1 = new FormButton(QStringLiteral("Button1"), QStringLiteral("追加"), this);
  Button1->setGeometry(8, 344, 97, 33);
  Button2 = new FormButton(QStringLiteral("Button2"), QStringLiteral("削除"), this);
  Button2->setGeometry(120, 344, 97, 33);
  Button3 = new FormButton(QStringLiteral("Button3"), QStringLiteral("OK"), this);
  Button3->setGeometry(400, 344, 97, 33);
  Button4 = new FormButton(QStringLiteral("Button4"), QStringLiteral("Cancel"), this);
  Button4->setGeometry(512, 344, 97, 33);

  // Every edit counts at once: the field is the comment itself.
  connect(Edit1, &QLineEdit::textEdited, this,
          [](const QString& text) { engine::FolderList.Comment = ToCp932(text); });
  connect(Button1, &FormButton::clicked, this, Guarded(this, &TForm3::Button1Click));
  connect(Button2, &FormButton::clicked, this, Guarded(this, &TForm3::Button2Click));
  connect(Button3, &FormButton::clicked, this, Guarded(this, &TForm3::Button3Click));
  connect(Button4, &FormButton::clicked, this, Guarded(this, &TForm3::Button4Click));
  setTabOrder(ListBox1, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, Button4);
  setTabOrder(Button4, Edit1);
}

void TForm3::ShowFolderList() {
  const QString comment = FromCp932(engine::FolderList.Comment);
  if (Edit1->text() != comment) Edit1->setText(comment);
  ListBox1->clear();
  // Lines are shown as stored, so each row equals its line index.
  for (const std::string& line : engine::FolderList.Lines.Lines())
    ListBox1->addItem(FromCp932(line));
}

void TForm3::FormShow() {
  // Without a list file on the medium the editor shows what it held.
  engine::LoadFolderList();
  // Runs after the load, so the list shows what was just read, or what was held before if there
  // was nothing to read.
  ShowFolderList();
  ListBox1->setFocus();
}

void TForm3::Button1Click() {
  // Modal; picker_ is used without a check, so it must already have been set.
  picker_->exec();
  const std::string& folder = picker_->SelectedDir();
  // An empty selection, as after Cancel, adds nothing.
  if (folder.empty()) return;
  // Stored with the "DIR=" prefix: picking "C:\Work" adds "DIR=C:\Work". The new row is read back
  // from Lines, so it shows exactly what Add kept.
  engine::FolderList.Lines.Add("DIR=" + folder);
  ListBox1->addItem(FromCp932(engine::FolderList.Lines.Lines().back()));
}

void TForm3::Button2Click() {
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  // With nothing selected, a press does nothing.
  if (selected.isEmpty()) return;
  const int row = ListBox1->row(selected.front());
  // The model and the widget lose the same row, so they stay aligned.
  engine::FolderList.Lines.Delete(row);
  delete ListBox1->takeItem(row);
  // Qt moves the selection to the next line; a second press must not
  // delete a line the user never picked.
  ListBox1->clearSelection();
  ListBox1->setCurrentItem(nullptr);
}

void TForm3::Button3Click() {
  platform::Env::Default()->Beep();
  const platform::DialogResult answer =
      platform::MessageDlg(ToCp932(QStringLiteral("MO等のメディアの準備はOKですか。？")),
                           platform::DialogKind::Warning, platform::DialogButtons::OkCancel);
  if (answer == platform::DialogResult::Ok) {
    // The comment line goes into the list even when the write fails.
    struct ShowAfterwards {
      TForm3* form;
      // The destructor refreshes the editor when the scope ends, whether SaveFolderList returns or
      // throws, so the view shows the list as the save left it.
      ~ShowAfterwards() { form->ShowFolderList(); }
    } refresh{this};
    engine::SaveFolderList();
  }
  // Reached after a Cancel answer too; if SaveFolderList throws, this line is skipped and the
  // editor stays open.
  close();
}

// Comment edits already sit in FolderList.Comment and are not undone by closing.
void TForm3::Button4Click() { close(); }

}  // namespace ui
