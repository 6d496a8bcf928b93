// The rectangles of the capacity gauge: a white frame and the coloured bar
// drawn over it, both with a black outline.
#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>

#include "engine/run_state.h"

namespace ui {

class ShapeWidget : public QWidget {
  Q_OBJECT
 public:
  ShapeWidget(const QString& objectName, QColor fill, QWidget* parent);

  QColor Fill() const { return fill_; }
  void SetFill(QColor fill);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
};

// Sets the bar's colour and width from the gauge model; a bar of width 0
// is not drawn.
void ShowGaugeBar(const engine::RunState& state, ShapeWidget* bar);

}  // namespace ui
