// The folder tree list: the chain of folders from the root down to the
// open folder, then the open folder's subfolders. A double-click or Enter
// on an entry opens it. Hidden and system folders are not listed.
#pragma once

#include <QListWidget>
#include <string>

#include "ui/common/folder_tree.h"

namespace ui {

class DirectoryListBox : public QListWidget {
  Q_OBJECT
 public:
  DirectoryListBox(const QString& objectName, const std::string& startFolder, QWidget* parent);

  // The open folder, a CP932 drive path such as "C:\Work" (a root as "C:\").
  const std::string& Directory() const { return tree_.Directory(); }

  // Opens folder. Throws platform::EInOutError(kErrNotReady) when its drive is not
  // ready; the tree then stays as it was.
  void SetDirectory(const std::string& folder);

  // Opens the current folder of drive letter (the folder last open on it,
  // else its root). Nothing happens for the drive already shown.
  void SetDrive(char letter);

 signals:
  void DirectoryChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OpenItem(QListWidgetItem* item);
  void ShowEntries();

  FolderTree tree_;
};

}  // namespace ui
