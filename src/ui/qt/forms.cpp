/*
 * Creates the main window first, because each secondary window takes it as Qt parent and is
 * deleted with it. It then hands the main window the windows its commands open, and gives the
 * folder editor its picker.
 */
#include "ui/qt/forms.h"

#include "ui/qt/add_target.h"
#include "ui/qt/backup_exec.h"
#include "ui/qt/muravelt_1.h"
#include "ui/qt/set_back_drv.h"
#include "ui/qt/set_target.h"
#include "ui/qt/setumei.h"

namespace ui {

Forms::Forms()
    : Form1(std::make_unique<TForm1>()),
      Form2(new TForm2(Form1.get())),
      Form3(new TForm3(Form1.get())),
      Form4(new TForm4(Form1.get())),
      Form5(new TForm5(Form1.get())),
      Form6(new TForm6(Form1.get())) {
  Form1->SetForms(Form2, Form3, Form5, Form6);
  Form3->SetPicker(Form4);
}

Forms::~Forms() = default;

}  // namespace ui
