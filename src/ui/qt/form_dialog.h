// Base of the secondary windows: Escape closes none of them, and FormShow
// runs each time the program shows the window (not when the user restores
// it from the task bar).
#pragma once

#include <QDialog>

#include "ui/qt/form_placement.h"

namespace ui {

enum class FormBorder {
  Dialog,     // fixed size, close box only
  Sizeable,   // resizable, the usual title-bar buttons
};

class FormDialog : public QDialog {
  Q_OBJECT
 public:
  FormDialog(QWidget* parent, FormBorder border, FormPlacement placement);

 protected:
  virtual void FormShow() {}

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  FormPlacement placement_;
};

}  // namespace ui
