// The help window: the fixed explanatory text. Shown modally.
#pragma once

#include "ui/qt/form_dialog.h"

class QPlainTextEdit;

namespace ui {

class TForm6 : public FormDialog {
  Q_OBJECT
 public:
  explicit TForm6(QWidget* parent = nullptr);

 private:
  QPlainTextEdit* Memo1;
};

}  // namespace ui
