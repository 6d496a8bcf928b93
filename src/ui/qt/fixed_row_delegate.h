// Rows of one designed height, optionally indented by a level kept in the
// item (the folder tree's depth).
#pragma once

#include <QStyledItemDelegate>

namespace ui {

// Item data role holding the indent level (int) of a row.
constexpr int kIndentLevelRole = Qt::UserRole + 1;

class FixedRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  FixedRowDelegate(int rowHeight, int indentStep, QObject* parent)
      : QStyledItemDelegate(parent), rowHeight_(rowHeight), indentStep_(indentStep) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  int rowHeight_;
  int indentStep_;
};

}  // namespace ui
