// The folder list editor: shows the program's one FolderList and edits it
// in place; OK writes it to the medium after a confirmation. Modeless.
#pragma once

#include <string>

#include "ui/common/form_flows.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

class TForm4;

class TForm3 : public FormWindow, private flows::EditorSide {
 public:
  explicit TForm3(HWND owner);

  // The folder picker that "追加" shows; set once after it is created.
  void SetPicker(TForm4* picker) { picker_ = picker; }

  // Shows FolderList's lines and comment again (after a load elsewhere).
  void ShowFolderList() override;

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

 protected:
  void FormShow() override;

 private:
  std::string RunPicker() override;
  void AppendShownLine(const std::string& lineCp932) override;
  void RemoveShownLine(int row) override;
  void CloseEditor() override;
  void Edit1Change();

  TForm4* picker_ = nullptr;
  HWND Edit1;
  HWND ListBox1;
  // Set while the field is filled from FolderList, not typed in.
  bool showing_ = false;
};

}  // namespace ui::win32
