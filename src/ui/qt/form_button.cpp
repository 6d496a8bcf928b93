/*
 * A push button that is never a default button, so a dialog's Enter does not press it. Enter on
 * the focused button clicks it visibly through animateClick.
 */
#include "ui/qt/form_button.h"

#include <QKeyEvent>

namespace ui {

FormButton::FormButton(const QString& objectName, const QString& text,
                       QWidget* parent)
    : QPushButton(text, parent) {
  setObjectName(objectName);
  setAutoDefault(false);
  setDefault(false);
}

void FormButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    animateClick();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace ui
