// A push button as the forms have them: never a default button, and Enter
// or Return act on it only while it has the focus.
#pragma once

#include <QPushButton>

namespace ui {

class FormButton : public QPushButton {
  Q_OBJECT
 public:
  FormButton(const QString& objectName, const QString& text, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ui
