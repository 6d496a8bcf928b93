// The main window: shows the backup drive, offers the backup button and
// holds the menu through which every other window is reached.
#pragma once

#include "ui/common/form_flows.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

class TForm2;
class TForm3;

class TForm1 : public FormWindow, private flows::MainWindowSide {
 public:
  TForm1();

  // The windows the commands open; set once after all are created.
  void SetForms(TForm2* driveDialog, TForm3* editor);

  // Menu item ids, for WM_COMMAND.
  enum MenuItem : WORD { N1 = 1, N2, N3, N4, Exit1, About1, N5 };

  void FormCreate();
  void Button1Click();
  void Button2Click();
  void N1Click();
  void N2Click();
  void N4Click();
  void Exit1Click();
  void About1Click();

 protected:
  void FormShow() override;
  bool FormClose() override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::string RunDriveDialog() override;
  void ShowBackupDrive(const std::string& driveCp932) override;
  void RunBackupWindow() override;

  TForm2* form2_ = nullptr;
  TForm3* form3_ = nullptr;
  bool shownOnce_ = false;
  HWND Edit1;
  HWND Panel1;
};

}  // namespace ui::win32
