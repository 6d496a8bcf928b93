/*
 * Paints plain rectangles with a black outline, and sizes and colours the gauge bar from the
 * engine's run state.
 */
#include "ui/qt/gauge_shape.h"

#include <QPainter>

#include "ui/qt/form_controls.h"

namespace ui {

ShapeWidget::ShapeWidget(const QString& objectName, QColor fill, QWidget* parent)
    : QWidget(parent), fill_(fill) {
  setObjectName(objectName);
}

void ShapeWidget::SetFill(QColor fill) {
  // Skipping an unchanged colour avoids a repaint on every state update.
  if (fill == fill_) return;
  fill_ = fill;
  update();
}

void ShapeWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(fill_);
  // The outline is drawn one pixel in from the right and bottom edges, so a 1-pixel pen stays
  // inside the widget. A 100x20 widget outlines columns 0..99 and rows 0..19.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ShowGaugeBar(const engine::RunState& state, ShapeWidget* bar) {
  // BarColour is read as a COLORREF, with red in its low byte.
  bar->SetFill(FromColorRef(static_cast<std::uint32_t>(state.BarColour)));
  bar->resize(state.BarWidth, bar->height());
  bar->setVisible(state.BarWidth > 0);
}

}  // namespace ui
