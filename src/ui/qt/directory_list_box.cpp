/*
 * Shows a FolderTree as a flat list. ShowEntries rebuilds every row from tree_.Entries(), storing
 * each folder's path and depth in its item. SetDrive and SetDirectory change the tree, rebuild the
 * rows and emit DirectoryChanged. A double-click or Enter opens the current row through OpenItem.
 */
#include "ui/qt/directory_list_box.h"

#include <QKeyEvent>
#include <QStyle>

#include "ui/common/form_layout.h"
#include "ui/qt/fixed_row_delegate.h"
#include "ui/qt/guarded.h"
#include "ui/qt/qcp932.h"

namespace ui {

namespace {

constexpr int kRowHeight = layout::form4::kItemHeight;
constexpr int kIndentStep = layout::form4::kIndentStep;
constexpr int kPathRole = Qt::UserRole;

}  // namespace

DirectoryListBox::DirectoryListBox(const QString& objectName, const std::string& startFolder,
                                   QWidget* parent)
    : QListWidget(parent), tree_(startFolder) {
  setObjectName(objectName);
  // Row height and indent come from the delegate; uniform sizes let the view skip measuring each
  // row.
  setItemDelegate(new FixedRowDelegate(kRowHeight, kIndentStep, this));
  setUniformItemSizes(true);
  connect(this, &QListWidget::itemDoubleClicked, this, Guarded(this, &DirectoryListBox::OpenItem));
  ShowEntries();
}

void DirectoryListBox::SetDrive(char letter) {
  if (!tree_.SetDrive(letter)) return;
  ShowEntries();
  emit DirectoryChanged();
}

void DirectoryListBox::SetDirectory(const std::string& folder) {
  tree_.SetDirectory(folder);
  ShowEntries();
  // When tree_.SetDirectory throws, no rows are rebuilt and no signal is sent.
  emit DirectoryChanged();
}

void DirectoryListBox::ShowEntries() {
  clear();
  for (const FolderEntry& entry : tree_.Entries()) {
    auto* item = new QListWidgetItem(
        style()->standardIcon(entry.open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
        FromCp932(entry.name), this);
    // The path is kept as raw bytes, so the CP932 text comes back unchanged when the row is
    // opened; only the shown name is converted.
    item->setData(kPathRole, QByteArray::fromStdString(entry.path));
    item->setData(kIndentLevelRole, entry.level);
  }
  // A negative OpenRow leaves no row selected.
  if (tree_.OpenRow() >= 0) setCurrentRow(tree_.OpenRow());
}

void DirectoryListBox::OpenItem(QListWidgetItem* item) {
  if (item) SetDirectory(item->data(kPathRole).toByteArray().toStdString());
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter is consumed here and runs under Guard, since SetDirectory throws for a drive that is
    // not ready.
    Guard([this] { OpenItem(currentItem()); });
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace ui
