/*
 * Gives every row the height rowHeight_ and shifts it right by indentStep_ times its
 * kIndentLevelRole level. For a step of 16 and level 2, the row is drawn 32 pixels in and its hint
 * is 32 wider.
 */
#include "ui/qt/fixed_row_delegate.h"

namespace ui {

QSize FixedRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(rowHeight_);
  size.rwidth() += indentStep_ * index.data(kIndentLevelRole).toInt();
  return size;
}

void FixedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem indented(option);
  indented.rect.setLeft(option.rect.left() + indentStep_ * index.data(kIndentLevelRole).toInt());
  QStyledItemDelegate::paint(painter, indented, index);
}

}  // namespace ui
