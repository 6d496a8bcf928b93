/*
 * Builds the main window: a drive field, two buttons, a panel holding a label and a menu bar of
 * two popups whose item ids come from TForm1::MenuItem. It then regrows the window so the menu bar
 * leaves the designed client area whole, and runs FormCreate. Buttons and menu items call into the
 * shared flows, which call back through the MainWindowSide overrides to open the drive dialog,
 * show the drive and run the backup window. Commands reach the other windows through forms_, so
 * SetForms must come before any command runs.
 */
#include "ui/win32/muravelt_1.h"

#include "ui/common/form_texts.h"
#include "ui/common/guard.h"
#include "ui/win32/backup_exec.h"
#include "ui/win32/forms.h"
#include "ui/win32/panel.h"
#include "ui/win32/set_back_drv.h"
#include "ui/win32/set_target.h"
#include "ui/win32/setumei.h"

#ifndef MURAVELT_VERSION
#error "MURAVELT_VERSION comes from the build"
#endif

namespace ui::win32 {

namespace {

namespace lay = layout::form1;

void AppendItem(HMENU menu, WORD id, const char* captionCp932) {
  AppendMenuW(menu, MF_STRING, id, Wide(captionCp932).c_str());
}

HMENU MainMenu1() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendItem(file, TForm1::N1, texts::kN1);
  AppendItem(file, TForm1::N2, texts::kN2);
  AppendItem(file, TForm1::N3, texts::kN3);
  AppendItem(file, TForm1::N4, texts::kN4);
  AppendItem(file, TForm1::Exit1, texts::kExit1);
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), Wide(texts::kFile1).c_str());
  HMENU help = CreatePopupMenu();
  AppendItem(help, TForm1::About1, texts::kAbout1);
  AppendItem(help, TForm1::N5, texts::kN5);
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), Wide(texts::kHelp1).c_str());
  return bar;
}

}  // namespace

TForm1::TForm1(HWND owner)
    : FormWindow(texts::kForm1Caption, Border::Main, lay::kClient, std::nullopt,
                 lay::kFontHeight, owner) {
  AddLabel("Label1", texts::kForm1Label1, lay::kLabel1);
  Edit1 = AddDisplayField("Edit1", lay::kEdit1, layout::kLime);
  AddButton("Button1", texts::kForm1Button1, lay::kButton1, [this] { Button1Click(); });
  AddButton("Button2", texts::kForm1Button2, lay::kButton2, [this] { Button2Click(); });
  Panel1 = AddControl("Panel1", kPanelClass, "", 0, lay::kPanel1);
  AddLabel("Label2", texts::kForm1Label2, lay::kLabel2, Panel1);
  // The menu bar takes its height from the client area: grow the window.
  SetMenu(Handle(), MainMenu1());
  // With its menu argument TRUE, AdjustWindowRectEx adds the menu bar's height as well as the
  // frame to the designed client size, giving the outer size that keeps that client area.
  RECT frame{0, 0, lay::kClient.width, lay::kClient.height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), TRUE, 0);
  SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  FormCreate();
}

void TForm1::SetForms(const Forms* forms) { forms_ = forms; }

void TForm1::FormCreate() { flows::MainFormCreate(); }

// Runs before the window is first on screen, so that a first start asks
// for the drive before anything else appears.
void TForm1::FormShow() {
  // FormShow runs on each showing, but the start-up flow and initial focus only on the first.
  if (shownOnce_) return;
  shownOnce_ = true;
  flows::MainFormShow(*this);
  FocusControl(Control("Button1"));
}

bool TForm1::FormClose() {
  // The posted quit ends RunMessagesUntil and so the program; returning true lets the window hide.
  PostQuitMessage(0);
  return true;
}

std::optional<std::string> TForm1::RunDriveDialog(const std::string& storedDrive) {
  // ShowModal returns only once Form2 hides, so Chosen and DriveText read its final state; a
  // dialog closed without choosing yields nullopt.
  forms_->Form2->OpenOn(storedDrive);
  forms_->Form2->ShowModal();
  if (!forms_->Form2->Chosen()) return std::nullopt;
  return forms_->Form2->DriveText();
}

void TForm1::ShowBackupDrive(const std::string& driveCp932) { SetText(Edit1, driveCp932); }

void TForm1::RunBackupWindow() {
  // Form3 prepares its folder list before the modal backup window Form5 appears.
  forms_->Form3->ShowFolderList();
  forms_->Form5->ShowModal();
}

void TForm1::Button1Click() { flows::BackupCommand(*this); }

void TForm1::Button2Click() { Close(); }

void TForm1::N1Click() { flows::DriveCommand(*this); }

// The editor is modeless: a second N2 only brings it to the front.
void TForm1::N2Click() {
  TForm3& editor = *forms_->Form3;
  if (editor.Visible()) {
    SetForegroundWindow(editor.Handle());
    return;
  }
  editor.Show();
}

void TForm1::N4Click() { flows::RestoreCommand(); }

void TForm1::N5Click() { forms_->Form6->ShowModal(); }

void TForm1::Exit1Click() { Close(); }

void TForm1::About1Click() { flows::AboutCommand(MURAVELT_VERSION); }

std::optional<LRESULT> TForm1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Menu picks arrive as WM_COMMAND with no control in lParam and notification code 0; control
  // notifications carry their control's handle and fall through to the default handling.
  if (message == WM_COMMAND && lParam == 0 && HIWORD(wParam) == 0) {
    switch (LOWORD(wParam)) {
      case N1: Guard([this] { N1Click(); }); break;
      case N2: Guard([this] { N2Click(); }); break;
      // N3 has no handler of its own and runs the backup button's action.
      case N3: Guard([this] { Button1Click(); }); break;
      case N4: Guard([this] { N4Click(); }); break;
      case Exit1: Guard([this] { Exit1Click(); }); break;
      case About1: Guard([this] { About1Click(); }); break;
      case N5: Guard([this] { N5Click(); }); break;
      default: break;
    }
    // Every menu command, known id or not, is reported as handled.
    return 0;
  }
  return std::nullopt;
}

}  // namespace ui::win32
