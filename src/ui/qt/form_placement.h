// Where a window appears: centred on the screen or at its designed place
// the first time, afterwards where it was when last hidden.
#pragma once

#include <QPoint>
#include <QSize>
#include <optional>

class QWidget;

namespace ui {

class FormPlacement {
 public:
  static FormPlacement Centred() { return FormPlacement(std::nullopt); }
  static FormPlacement At(QPoint designed) { return FormPlacement(designed); }

  // Call before the window is shown; acts only the first time.
  void BeforeShow(QWidget* window);

 private:
  explicit FormPlacement(std::optional<QPoint> designed) : designed_(designed) {}

  std::optional<QPoint> designed_;
  bool placed_ = false;
};

// The top-left corner that centres a window of the given outer size on the
// screen that holds window (the primary screen when it has none yet).
QPoint CentredOnScreen(const QWidget* window, QSize outerSize);

}  // namespace ui
