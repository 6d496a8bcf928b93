/*
 * Creates the six windows, with Form1 owned here and parent of the other five. It then hands Form1
 * its four dialogs and gives the folder editor its picker.
 */
#include "ui/forms.h"

#include "ui/add_target.h"
#include "ui/backup_exec.h"
#include "ui/muravelt_1.h"
#include "ui/set_back_drv.h"
#include "ui/set_target.h"
#include "ui/setumei.h"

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
