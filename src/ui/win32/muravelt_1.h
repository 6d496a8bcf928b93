// The main window: shows the backup drive, offers the backup button and
// holds the menu through which every other window is reached.
#pragma once

#include "ui/common/form_flows.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

struct Forms;

class TForm1 : public FormWindow, private flows::MainWindowSide {
 public:
  // owner: the application window.
  explicit TForm1(HWND owner);

  // The windows the commands open; set once after all are created.
  void SetForms(const Forms* forms);

  // Menu item ids, for WM_COMMAND.
  enum MenuItem : WORD { N1 = 1, N2, N3, N4, Exit1, About1, N5 };

  void FormCreate();
  void Button1Click();
  void Button2Click();
  void N1Click();
  void N2Click();
  void N4Click();
  void N5Click();
  void Exit1Click();
  void About1Click();

 protected:
  void FormShow() override;
  bool FormClose() override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::optional<std::string> RunDriveDialog(const std::string& storedDrive) override;
  void ShowBackupDrive(const std::string& driveCp932) override;
  void RunBackupWindow() override;

  const Forms* forms_ = nullptr;
  bool shownOnce_ = false;
  HWND Edit1;
  HWND Panel1;
};

}  // namespace ui::win32
