/*
 * Draws the run's gauge. ShapeWidget paints a rectangle with a black outline in its fill colour,
 * and ShowGaugeBar sets a bar's colour and width from a RunState.
 */
#include "ui/gauge_shape.h"

#include <QPainter>

namespace ui {

// Reads a colour packed as 0x00BBGGRR, red in the low byte: 0x00FF8000 gives red 0x00, green 0x80,
// blue 0xFF.
QColor FromColorRef(std::uint32_t colorRef) {
  return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                static_cast<int>((colorRef >> 16) & 0xFF));
}

ShapeWidget::ShapeWidget(const QString& objectName, QColor fill, QWidget* parent)
    : QWidget(parent), fill_(fill) {
  setObjectName(objectName);
}

void ShapeWidget::SetFill(QColor fill) {
  if (fill == fill_) return;
  fill_ = fill;
  update();
}

void ShapeWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(fill_);
  // Shrinking by one pixel keeps the outline's right and bottom edges inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ShowGaugeBar(const engine::RunState& state, ShapeWidget* bar) {
  bar->SetFill(FromColorRef(static_cast<std::uint32_t>(state.BarColour)));
  bar->resize(state.BarWidth, bar->height());
  // A zero width hides the bar rather than leaving a bare outline.
  bar->setVisible(state.BarWidth > 0);
}

}  // namespace ui
