// Controls placed at their designed positions, as the forms lay them out.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace ui {

inline const QColor kLime{0x00, 0xFF, 0x00};
inline const QColor kYellow{0xFF, 0xFF, 0x00};

QLabel* PlaceLabel(QWidget* parent, const QString& objectName, const QString& text, QRect at);

// A field the program fills: read-only, not a tab stop, on a coloured
// background.
QLineEdit* PlaceDisplayField(QWidget* parent, const QString& objectName, QRect at,
                             QColor background);

// A list box with rows of the designed height.
QListWidget* PlaceListBox(QWidget* parent, const QString& objectName, QRect at, int rowHeight);

void SetBaseColour(QWidget* widget, QColor colour);

}  // namespace ui
