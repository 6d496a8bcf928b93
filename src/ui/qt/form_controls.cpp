/*
 * Builds the standard controls of the forms as children of a parent widget, each with an object
 * name and a fixed geometry. Display fields and list boxes also get their colour, focus and row
 * behaviour here. The parent owns every control made, so callers keep only the returned pointers.
 */
#include "ui/qt/form_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "ui/qt/fixed_row_delegate.h"

namespace ui {

QLabel* PlaceLabel(QWidget* parent, const QString& objectName, const QString& text, QRect at) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(objectName);
  label->setGeometry(at);
  return label;
}

QLineEdit* PlaceDisplayField(QWidget* parent, const QString& objectName, QRect at,
                             QColor background) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(objectName);
  field->setGeometry(at);
  field->setReadOnly(true);
  // ClickFocus keeps the field out of the tab order, while a click can still focus it and select
  // its read-only text.
  field->setFocusPolicy(Qt::ClickFocus);
  // Only the Base role changes, so the field keeps its parent's text and frame colours.
  SetBaseColour(field, background);
  return field;
}

QListWidget* PlaceListBox(QWidget* parent, const QString& objectName, QRect at, int rowHeight) {
  auto* list = new QListWidget(parent);
  list->setObjectName(objectName);
  list->setGeometry(at);
  list->setUniformItemSizes(true);
  // The delegate is parented to the list, which deletes it. Uniform item sizes let the view take
  // every row's height from the first row.
  list->setItemDelegate(new FixedRowDelegate(rowHeight, 0, list));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

void SetBaseColour(QWidget* widget, QColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, colour);
  widget->setPalette(palette);
}

}  // namespace ui
