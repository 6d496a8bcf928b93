// The tray icon while the windows run: its menu turns automatic backup on
// and off, takes the medium out, shows the main window and quits; the
// mount table's changes start the backups of inserted media.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "ui/common/tray_flow.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace ui {

class MountWatch;
struct Forms;

class TrayIcon : public QObject, private flows::TraySide {
  Q_OBJECT
 public:
  // What the desktop does for the tray: take a medium out, show a notice
  // (false when it could not: the icon's own message shows it then).
  struct Desktop {
    std::function<flows::TraySide::Ejected(char letter)> eject;
    std::function<bool(const flows::NoticeText&)> notice;
  };
  // The tray and its menu belong to the main window (objectNames
  // "TrayIcon", "TrayMenu" and the items'); the mount table is watched
  // when watchMounts.
  TrayIcon(const Forms& forms, Desktop desktop, bool watchMounts);
  ~TrayIcon() override;

  // The mount table changed.
  void MountsChanged();

 private:
  void ShowSetting();
  void ShowMainWindow();

  bool Busy() override;
  void RunBackupWindow() override;
  void ShowFolderList() override;
  bool BackupWindowInFront() override;
  const platform::StringList& RunReport() override;
  void Notice(const flows::NoticeText& text) override;
  Ejected Eject(char letter) override;

  const Forms& forms_;
  Desktop desktop_;
  std::unique_ptr<flows::TrayFlow> flow_;
  QSystemTrayIcon* icon_;
  QMenu* menu_;
  QAction* autoBackup_;
  QAction* ejectAfterRun_;
  QAction* removeMedium_;
  QAction* showMain_;
  QAction* quit_;
};

}  // namespace ui
