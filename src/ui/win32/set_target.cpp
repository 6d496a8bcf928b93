/*
 * Builds the folder list editor and keeps its list box and comment field in step with the single
 * engine::FolderList. ShowFolderList copies the comment and lines in, and each edit of the field
 * writes the comment straight back. The buttons hand adding, deleting and saving to the flows
 * functions, which call back through the EditorSide overrides to run the picker, add or remove a
 * shown line, or close the window. The showing_ flag keeps text set by the code from being taken
 * as typing.
 */
#include "ui/win32/set_target.h"

#include <algorithm>

#include "engine/folder_list.h"
#include "platform/win32/wide_text.h"
#include "ui/common/form_texts.h"
#include "ui/win32/add_target.h"

namespace ui::win32 {

namespace {

namespace lay = layout::form3;

std::wstring WideText(HWND control) {
  // One more than the length leaves room for the terminating null. The result is then cut to the
  // count GetWindowTextW returns, so a failed read gives an empty string.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

// Created in tab order: the list, the four buttons, the comment field.
TForm3::TForm3(HWND owner)
    : FormWindow(texts::kForm3Caption, Border::Dialog, lay::kClient, std::nullopt,
                 lay::kFontHeight, owner) {
  AddLabel("Label1", texts::kForm3Label1, lay::kLabel1);
  ListBox1 = AddControl("ListBox1", L"LISTBOX", "",
                        WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                        lay::kListBox1, WS_EX_CLIENTEDGE);
  SendMessageW(ListBox1, LB_SETITEMHEIGHT, 0, lay::kItemHeight);
  AddButton("Button1", texts::kForm3Button1, lay::kButton1, [this] { Button1Click(); });
  AddButton("Button2", texts::kForm3Button2, lay::kButton2, [this] { Button2Click(); });
  AddButton("Button3", texts::kOk, lay::kButton3, [this] { Button3Click(); });
  AddButton("Button4", texts::kCancel, lay::kButton4, [this] { Button4Click(); });
  Edit1 = AddControl("Edit1", L"EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, lay::kEdit1,
                     WS_EX_CLIENTEDGE);
  OnNotify(Edit1, EN_CHANGE, [this] { Edit1Change(); });
}

void TForm3::ShowFolderList() {
  showing_ = true;
  const std::wstring comment = Wide(engine::FolderList.Comment);
  // The text is set only when it differs, so a field that already agrees is left as it is.
  // showing_ keeps the resulting EN_CHANGE from writing back.
  if (WideText(Edit1) != comment) SetWindowTextW(Edit1, comment.c_str());
  showing_ = false;
  // Drawing is held off while the box is emptied and refilled; the whole box is then repainted
  // once.
  SendMessageW(ListBox1, WM_SETREDRAW, FALSE, 0);
  SendMessageW(ListBox1, LB_RESETCONTENT, 0, 0);
  for (const std::string& line : engine::FolderList.Lines.Lines()) AppendShownLine(line);
  SendMessageW(ListBox1, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(ListBox1, nullptr, TRUE);
}

// Every edit counts at once: the field is the comment itself. A character
// the list file cannot hold is refused, as if never typed.
void TForm3::Edit1Change() {
  if (showing_) return;
  const std::wstring typed = WideText(Edit1);
  std::string cp932;
  // When all of the text converts to CP932, it becomes the comment at once.
  if (platform::win32::WideToCp932(typed, &cp932)) {
    engine::FolderList.Comment = cp932;
    return;
  }
  // Otherwise the field goes back to the last accepted comment, and the caret moves to where the
  // refused characters began. That position is the caret minus the growth in length, clamped to
  // the kept length. Example: kept "ab", typed "aXb" with the caret 2 after X, gives grown 1 and
  // back 1, between a and b.
  const std::wstring kept = Wide(engine::FolderList.Comment);
  DWORD caret = 0;
  SendMessageW(Edit1, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  const std::size_t grown = typed.size() > kept.size() ? typed.size() - kept.size() : 0;
  const std::size_t back = std::min<std::size_t>(caret > grown ? caret - grown : 0, kept.size());
  // Without the flag, the restore's own EN_CHANGE would run this handler again.
  showing_ = true;
  SetWindowTextW(Edit1, kept.c_str());
  showing_ = false;
  SendMessageW(Edit1, EM_SETSEL, back, back);
}

void TForm3::FormShow() {
  // Without a list file on the medium the editor shows what it held.
  flows::LoadProgramFolderList();
  ShowFolderList();
  FocusControl(ListBox1);
}

std::string TForm3::RunPicker() {
  // Blocks until the picker closes, so SelectedDir is read only afterwards; SetPicker must have
  // been called first.
  picker_->ShowModal();
  return picker_->SelectedDir();
}

void TForm3::AppendShownLine(const std::string& lineCp932) {
  // The temporary wide string lives until the end of the full expression, so its pointer stays
  // valid for the synchronous send.
  SendMessageW(ListBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(engine::ShownListLine(lineCp932)).c_str()));
}

void TForm3::RemoveShownLine(int row) {
  SendMessageW(ListBox1, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
  // A second press must not delete a line the user never picked.
  SendMessageW(ListBox1, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void TForm3::CloseEditor() { Close(); }

void TForm3::Button1Click() { flows::AddFolder(*this); }

void TForm3::Button2Click() {
  // With nothing selected, LB_GETCURSEL gives -1, and DeleteLine receives that row unchanged.
  flows::DeleteLine(*this, static_cast<int>(SendMessageW(ListBox1, LB_GETCURSEL, 0, 0)));
}

void TForm3::Button3Click() { flows::ConfirmAndSave(*this); }

void TForm3::Button4Click() { Close(); }

}  // namespace ui::win32
