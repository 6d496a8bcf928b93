/*
 * Gives every secondary window the same title-bar flags and show behaviour. On a programmatic show
 * the window is placed through its FormPlacement, and then the subclass's FormShow runs under
 * Guard so that an exception never unwinds into Qt's dispatch. Escape is swallowed.
 */
#include "ui/qt/form_dialog.h"

#include <QKeyEvent>
#include <QShowEvent>

#include "ui/qt/guarded.h"

namespace ui {

namespace {

Qt::WindowFlags FlagsFor(FormBorder border) {
  const Qt::WindowFlags common =
      Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
      Qt::WindowCloseButtonHint;
  if (border == FormBorder::Dialog) return Qt::Dialog | common;
  return Qt::Window | common | Qt::WindowMinMaxButtonsHint;
}

}  // namespace

FormDialog::FormDialog(QWidget* parent, FormBorder border, FormPlacement placement)
    : QDialog(parent, FlagsFor(border)), placement_(placement) {}

void FormDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, such as a restore from the task bar, so
  // placement and FormShow are skipped.
  if (event->spontaneous()) return;
  placement_.BeforeShow(this);
  Guard([this] { FormShow(); });
}

void FormDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace ui
