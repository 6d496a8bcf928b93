/*
 * Builds the Qt folder list editor and passes its Add, Delete and OK presses to shared flows,
 * through an EditorSide that lends those flows the picker, the list widget and the editor itself.
 * The comment field writes into engine::FolderList.Comment on every user edit, and ShowFolderList
 * repaints the field and the list from that same global. Each click makes a new EditorSide on the
 * stack, so nothing of it outlives the handler. SetPicker has to be called before Add is pressed,
 * because RunPicker uses picker_ without a check.
 */
#include "ui/qt/set_target.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "engine/folder_list.h"
#include "ui/common/form_flows.h"
#include "ui/common/form_texts.h"
#include "ui/qt/add_target.h"
#include "ui/qt/cp932_validator.h"
#include "ui/qt/form_button.h"
#include "ui/qt/form_controls.h"
#include "ui/qt/form_font.h"
#include "ui/qt/guarded.h"
#include "ui/qt/qcp932.h"

namespace ui {

namespace {

namespace lay = layout::form3;

// The toolkit's part of the editor's commands.
class EditorSide : public flows::EditorSide {
 public:
  // Holds borrowed pointers only; it lives for one click handler, and the editor, picker and list
  // all outlive that.
  EditorSide(TForm3* editor, TForm4* picker, QListWidget* list)
      : editor_(editor), picker_(picker), list_(list) {}
  // exec blocks in the picker's own event loop until it closes; the selection it then holds is
  // returned as a new string.
  std::string RunPicker() override {
    picker_->exec();
    return picker_->SelectedDir();
  }
  void ShowFolderList() override { editor_->ShowFolderList(); }
  void AppendShownLine(const std::string& lineCp932) override {
    // Stored lines stay CP932; ShownListLine turns one into its shown form before decoding, the
    // same path ShowFolderList takes.
    list_->addItem(FromCp932(engine::ShownListLine(lineCp932)));
  }
  void RemoveShownLine(int row) override {
    // takeItem only detaches the item, so it is deleted here; for a row out of range it returns
    // nullptr, and deleting that does nothing.
    delete list_->takeItem(row);
    // Qt moves the selection to the next line; a second press must not
    // delete a line the user never picked.
    list_->clearSelection();
    list_->setCurrentItem(nullptr);
  }
  void CloseEditor() override { editor_->close(); }

 private:
  TForm3* editor_;
  TForm4* picker_;
  QListWidget* list_;
};

}  // namespace

TForm3::TForm3(QWidget* parent)
    : FormDialog(parent, FormBorder::Dialog, FormPlacement::Centred()) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(Text(texts::kForm3Caption));
  setFont(FormFont(lay::kFontHeight));
  setFixedSize(lay::kClient.width, lay::kClient.height);

  Label1 = PlaceLabel(this, QStringLiteral("Label1"), Text(texts::kForm3Label1), At(lay::kLabel1));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(At(lay::kEdit1));
  // The validator has the field as its parent, so it is deleted with the field.
  Edit1->setValidator(new Cp932Validator(Edit1));
  ListBox1 = PlaceListBox(this, QStringLiteral("ListBox1"), At(lay::kListBox1), lay::kItemHeight);
  Button1 = new FormButton(QStringLiteral("Button1"), Text(texts::kForm3Button1), this);
  Button1->setGeometry(At(lay::kButton1));
  Button2 = new FormButton(QStringLiteral("Button2"), Text(texts::kForm3Button2), this);
  Button2->setGeometry(At(lay::kButton2));
  Button3 = new FormButton(QStringLiteral("Button3"), Text(texts::kOk), this);
  Button3->setGeometry(At(lay::kButton3));
  Button4 = new FormButton(QStringLiteral("Button4"), Text(texts::kCancel), this);
  Button4->setGeometry(At(lay::kButton4));

  // Every edit counts at once: the field is the comment itself.
  connect(Edit1, &QLineEdit::textEdited, this,
          [](const QString& text) { engine::FolderList.Comment = ToCp932(text); });
  connect(Button1, &FormButton::clicked, this, Guarded(this, &TForm3::Button1Click));
  connect(Button2, &FormButton::clicked, this, Guarded(this, &TForm3::Button2Click));
  connect(Button3, &FormButton::clicked, this, Guarded(this, &TForm3::Button3Click));
  connect(Button4, &FormButton::clicked, this, Guarded(this, &TForm3::Button4Click));
  // Tab moves from the list through the four buttons and then to the comment field.
  setTabOrder(ListBox1, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, Button4);
  setTabOrder(Button4, Edit1);
}

void TForm3::ShowFolderList() {
  const QString comment = FromCp932(engine::FolderList.Comment);
  // setText would reset the cursor and undo history, so it runs only when the text really differs;
  // it does not emit textEdited, so it never writes back into FolderList.
  if (Edit1->text() != comment) Edit1->setText(comment);
  // The list is rebuilt whole, so row n always shows FolderList.Lines line n; Button2Click relies
  // on this when it passes a row number on.
  ListBox1->clear();
  for (const std::string& line : engine::FolderList.Lines.Lines())
    ListBox1->addItem(FromCp932(engine::ShownListLine(line)));
}

void TForm3::FormShow() {
  // Without a list file on the medium the editor shows what it held.
  flows::LoadProgramFolderList();
  // The load runs first, so the list shows what was just read, or what was held before if there
  // was nothing to read.
  ShowFolderList();
  ListBox1->setFocus();
}

void TForm3::Button1Click() {
  EditorSide side(this, picker_, ListBox1);
  flows::AddFolder(side);
}

void TForm3::Button2Click() {
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  EditorSide side(this, picker_, ListBox1);
  // Passes -1 when nothing is selected, otherwise the row of the first selected item; picking the
  // third line gives 2.
  flows::DeleteLine(side, selected.isEmpty() ? -1 : ListBox1->row(selected.front()));
}

void TForm3::Button3Click() {
  EditorSide side(this, picker_, ListBox1);
  // The flow may end by calling CloseEditor through the side.
  flows::ConfirmAndSave(side);
}

// The comment typed so far is already in FolderList.Comment, because each edit was applied at
// once; closing does not undo it.
void TForm3::Button4Click() { close(); }

}  // namespace ui
