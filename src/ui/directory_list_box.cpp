/*
 * Shows a folder tree as a flat list. The chain from the root down to the current folder comes
 * first, with open icons, each entry one level deeper; the current folder's visible subfolders
 * follow one level below. A double-click or Enter reopens the list at that entry's path. Each
 * drive remembers the last folder opened on it, so SetDrive can return there.
 */
#include "ui/directory_list_box.h"

#include <QKeyEvent>
#include <QStyle>
#include <cctype>

#include "platform/env.h"
#include "ui/common/form_layout.h"
#include "platform/error_codes.h"
#include "platform/errors.h"
#include "ui/fixed_row_delegate.h"
#include "ui/folder_path.h"
#include "ui/guarded.h"
#include "ui/qcp932.h"

namespace ui {

namespace {

constexpr int kRowHeight = layout::form4::kItemHeight;
constexpr int kIndentStep = layout::form4::kIndentStep;
constexpr int kPathRole = Qt::UserRole;

char Upper(char letter) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

// Only plain folders are listed; entries with an issue, hidden or system entries, and the dot
// entries are skipped.
bool IsListedFolder(const platform::FindData& entry) {
  if (entry.Issue != platform::EntryIssue::None) return false;
  if ((entry.Attr & platform::faDirectory) == 0) return false;
  if ((entry.Attr & (platform::faHidden | platform::faSysFile)) != 0) return false;
  return entry.Name != "." && entry.Name != "..";
}

}  // namespace

DirectoryListBox::DirectoryListBox(const QString& objectName, const std::string& startFolder,
                                   QWidget* parent)
    : QListWidget(parent) {
  setObjectName(objectName);
  setItemDelegate(new FixedRowDelegate(kRowHeight, kIndentStep, this));
  setUniformItemSizes(true);
  connect(this, &QListWidget::itemDoubleClicked, this, Guarded(this, &DirectoryListBox::OpenItem));
  try {
    SetDirectory(startFolder);
  } catch (const platform::PlatformError&) {
    // A start folder on a drive that is not ready leaves the list empty instead of failing
    // construction.
    directory_ = startFolder;  // shown once the drive is ready
  }
}

void DirectoryListBox::SetDrive(char letter) {
  // Choosing the drive already shown keeps the current folder instead of jumping to the remembered
  // one.
  if (!directory_.empty() && Upper(directory_[0]) == Upper(letter)) return;
  const auto known = driveFolders_.find(Upper(letter));
  SetDirectory(known != driveFolders_.end() ? known->second : DriveRoot(letter));
}

void DirectoryListBox::SetDirectory(const std::string& folder) {
  platform::Env* env = platform::Env::Default();
  std::vector<std::string> chain = FolderChain(folder);
  // The throw comes before clear(), so a missing root leaves the list and directory_ unchanged.
  if (chain.empty() || !env->DirectoryExists(chain.front()))
    throw platform::EInOutError(platform::kErrNotReady);
  // A folder that went away opens its nearest remaining parent.
  while (chain.size() > 1 && !env->DirectoryExists(chain.back())) chain.pop_back();

  directory_ = chain.back();
  // Keyed by the upper-case letter, so 'c' and 'C' share one entry.
  driveFolders_[Upper(directory_[0])] = directory_;
  clear();
  const int openLevels = static_cast<int>(chain.size());
  for (int level = 0; level < openLevels; ++level) AddEntry(chain[level], level, true);
  // Example: for a three-folder chain, levels 0 to 2 are open, row 2 (the current folder) is
  // selected, and its subfolders get level 3.
  setCurrentRow(openLevels - 1);
  if (auto listing = env->FindFirst(JoinPath(directory_, "*.*"), platform::faDirectory)) {
    platform::FindData entry;
    while (listing->Next(&entry))
      if (IsListedFolder(entry)) AddEntry(JoinPath(directory_, entry.Name), openLevels, false);
  }
  emit DirectoryChanged();
}

void DirectoryListBox::AddEntry(const std::string& path, int level, bool open) {
  auto* item = new QListWidgetItem(
      style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
      FromCp932(FolderDisplayName(path)), this);
  item->setData(kPathRole, QByteArray::fromStdString(path));
  item->setData(kIndentLevelRole, level);
}

void DirectoryListBox::OpenItem(QListWidgetItem* item) {
  if (item) SetDirectory(item->data(kPathRole).toByteArray().toStdString());
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter opens the current item as a double-click does, inside Guard because SetDirectory can
    // throw; other keys keep the default handling.
    Guard([this] { OpenItem(currentItem()); });
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace ui
