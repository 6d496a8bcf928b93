/*
 * Creates the program's windows once: it registers the control classes, then builds the
 * application window, then the main window it owns, then the five secondary windows owned by the
 * main window. After that it links the main window to the whole set and the editor to its picker.
 * Destruction resets the secondary windows first, while their owner still exists; default member
 * order then destroys Form1 before Application.
 */
#include "ui/win32/forms.h"

#include <windows.h>

#include <commctrl.h>

#include "ui/win32/add_target.h"
#include "ui/win32/application_window.h"
#include "ui/win32/backup_exec.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/panel.h"
#include "ui/win32/set_back_drv.h"
#include "ui/win32/set_target.h"
#include "ui/win32/setumei.h"
#include "ui/win32/shape.h"

namespace ui::win32 {

namespace {

// The static flag makes a second Forms construction skip registration; it is set only after every
// registration call has returned.
void RegisterControls() {
  static bool registered = false;
  if (registered) return;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterPanelClass();
  RegisterShapeClass();
  registered = true;
}

}  // namespace

Forms::Forms() {
  RegisterControls();
  Application = std::make_unique<ApplicationWindow>();
  Form1 = std::make_unique<TForm1>(Application->Handle());
  Application->SetMainWindow(Form1->Handle());
  // Form1's handle must exist before these, since each secondary window is created with it as
  // owner.
  Form2 = std::make_unique<TForm2>(Form1->Handle());
  Form3 = std::make_unique<TForm3>(Form1->Handle());
  Form4 = std::make_unique<TForm4>(Form1->Handle());
  Form5 = std::make_unique<TForm5>(Form1->Handle());
  Form6 = std::make_unique<TForm6>(Form1->Handle());
  Form1->SetForms(this);
  Form3->SetPicker(Form4.get());
}

// The secondary windows go before the main window that owns them, and
// that before the application window.
Forms::~Forms() {
  Form6.reset();
  Form5.reset();
  Form4.reset();
  Form3.reset();
  Form2.reset();
}

}  // namespace ui::win32
