/*
 * Positions a window once, before its first show: either at a designed point or centred on its
 * screen. Later shows leave it where it was.
 */
#include "ui/qt/form_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

QPoint CentredOnScreen(const QWidget* window, QSize outerSize) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  // With no screen at all, the window goes to the origin.
  if (!screen) return {0, 0};
  const QRect area = screen->geometry();
  // A window larger than the screen gets a negative offset. For example, a 1200-wide frame on a
  // 1024-wide screen starts at x = (1024 - 1200) / 2 = -88.
  return {area.x() + (area.width() - outerSize.width()) / 2,
          area.y() + (area.height() - outerSize.height()) / 2};
}

void FormPlacement::BeforeShow(QWidget* window) {
  if (placed_) return;
  placed_ = true;
  window->move(designed_ ? *designed_ : CentredOnScreen(window, window->frameGeometry().size()));
}

}  // namespace ui
