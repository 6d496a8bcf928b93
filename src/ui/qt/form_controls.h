// Controls placed at their designed positions, as the forms lay them out.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "ui/common/form_layout.h"
#include "ui/qt/qcp932.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace ui {

// A COLORREF of the shared layout as a colour.
inline QColor FromColorRef(std::uint32_t colorRef) {
  return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                static_cast<int>((colorRef >> 16) & 0xFF));
}
inline QRect At(layout::Rect r) { return {r.x, r.y, r.width, r.height}; }
// A shared CP932 text.
inline QString Text(const char* cp932) { return FromCp932(cp932); }

inline const QColor kLime = FromColorRef(layout::kLime);
inline const QColor kYellow = FromColorRef(layout::kYellow);

QLabel* PlaceLabel(QWidget* parent, const QString& objectName, const QString& text, QRect at);

// A field the program fills: read-only, not a tab stop, on a coloured
// background.
QLineEdit* PlaceDisplayField(QWidget* parent, const QString& objectName, QRect at,
                             QColor background);

// A list box with rows of the designed height.
QListWidget* PlaceListBox(QWidget* parent, const QString& objectName, QRect at, int rowHeight);

void SetBaseColour(QWidget* widget, QColor colour);

}  // namespace ui
