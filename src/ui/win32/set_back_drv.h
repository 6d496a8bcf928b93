// The drive selection dialog: the user picks the drive of the backup
// medium; DriveText is the result, kept between showings.
#pragma once

#include <memory>
#include <string>

#include "ui/win32/drive_combo_box.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

class TForm2 : public FormWindow {
 public:
  explicit TForm2(HWND owner);

  // The drive letter in lower case followed by ":", such as "e:"; empty
  // until the first OK.
  const std::string& DriveText() const { return driveText_; }
  // Whether the last showing ended with OK: closed any other way it chose
  // nothing.
  bool Chosen() const { return chosen_; }

  // The next showing opens the list on the drive of drive ("e:") when it
  // is listed; empty: where the list was.
  void OpenOn(const std::string& drive) { openOn_ = drive; }

  void Button1Click();

 protected:
  void FormShow() override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::unique_ptr<DriveComboBox> DirBox1;
  HWND Button1;
  std::string driveText_;
  std::string openOn_;
  bool chosen_ = false;
};

}  // namespace ui::win32
