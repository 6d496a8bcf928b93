// The folder picker: a drive list and a folder tree; SelectedDir is the
// result, kept between showings. Modal.
#pragma once

#include <memory>
#include <string>

#include "ui/win32/directory_list_box.h"
#include "ui/win32/drive_combo_box.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

class TForm4 : public FormWindow {
 public:
  explicit TForm4(HWND owner);

  // The folder of the last OK (such as "C:\Work\Data", a root as "C:\");
  // empty after Cancel and before the first OK.
  const std::string& SelectedDir() const { return selectedDir_; }

  void DirComboChange();
  void Button1Click();
  void Button2Click();

 protected:
  void FormShow() override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::unique_ptr<DirectoryListBox> DirListBox;
  std::unique_ptr<DriveComboBox> DirCombo;
  std::string selectedDir_;
};

}  // namespace ui::win32
