/*
 * Puts the program's tray icon and its menu on screen and acts as the TraySide that a TrayFlow
 * calls back into. Menu choices and mount changes go to flow_, each inside Guard. The flow reaches
 * the windows through the overrides: it runs Form5 modally, refreshes Form3, reads the report,
 * shows notices and ejects media through the Desktop callbacks. After every toggle the check marks
 * are redrawn from the flow's setting, so a change the flow rejects or throws on springs back.
 */
#include "ui/qt/tray_icon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "ui/common/auto_texts.h"
#include "ui/qt/backup_exec.h"
#include "ui/qt/forms.h"
#include "ui/qt/guarded.h"
#include "ui/qt/mount_watch.h"
#include "ui/qt/muravelt_1.h"
#include "ui/qt/qcp932.h"
#include "ui/qt/set_target.h"

namespace ui {

namespace {

// Captions are CP932 byte strings and are decoded for Qt; object names are plain ASCII, read as
// Latin-1.
QAction* Item(QMenu* menu, const char* objectName, const char* caption, bool checkable) {
  QAction* item = menu->addAction(FromCp932(caption));
  item->setObjectName(QString::fromLatin1(objectName));
  item->setCheckable(checkable);
  return item;
}

}  // namespace

TrayIcon::TrayIcon(const Forms& forms, Desktop desktop, bool watchMounts)
    : QObject(forms.Form1.get()), forms_(forms), desktop_(std::move(desktop)) {
  setObjectName(QStringLiteral("TrayIcon"));
  // The flow must exist before the menu is built, because ShowSetting at the end of that step
  // reads flow_->Setting().
  flow_ = std::make_unique<flows::TrayFlow>(static_cast<flows::TraySide&>(*this));

  menu_ = new QMenu(forms.Form1.get());
  menu_->setObjectName(QStringLiteral("TrayMenu"));
  autoBackup_ = Item(menu_, "AutoBackup", texts::kTrayAutoBackup, true);
  ejectAfterRun_ = Item(menu_, "EjectAfterRun", texts::kTrayEjectAfterRun, true);
  menu_->addSeparator();
  removeMedium_ = Item(menu_, "RemoveMedium", texts::kTrayRemoveMedium, false);
  showMain_ = Item(menu_, "ShowMain", texts::kTrayShowMain, false);
  quit_ = Item(menu_, "Quit", texts::kTrayQuit, false);
  ShowSetting();

  // toggled comes also from setChecked: triggered is the user's.
  connect(autoBackup_, &QAction::triggered, this, [this](bool on) {
    Guard([&] { flow_->SetAutomatic(on); });
    // Runs even when the flow threw inside Guard, so the check mark always matches what the flow
    // holds.
    ShowSetting();
  });
  connect(ejectAfterRun_, &QAction::triggered, this, [this](bool on) {
    Guard([&] { flow_->SetEjectAfterRun(on); });
    ShowSetting();
  });
  connect(removeMedium_, &QAction::triggered, this, [this] { Guard([&] { flow_->RemoveMedium(); }); });
  connect(showMain_, &QAction::triggered, this, &TrayIcon::ShowMainWindow);
  // Quit closes the main window rather than ending the application directly.
  connect(quit_, &QAction::triggered, forms.Form1.get(), &QWidget::close);

  icon_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
  icon_->setObjectName(QStringLiteral("Icon"));
  icon_->setToolTip(FromCp932(texts::kTrayTip));
  icon_->setContextMenu(menu_);
  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    // Trigger is a single click on the icon; the context menu is handled by the menu itself.
    if (why == QSystemTrayIcon::Trigger) ShowMainWindow();
  });
  icon_->show();

  // The watch has the tray as its parent, so it is deleted with it.
  if (watchMounts) {
    auto* watch = new MountWatch(this);
    connect(watch, &MountWatch::Changed, this, &TrayIcon::MountsChanged);
  }
}

// The menu belongs to the main window, which outlives a tray closed early.
TrayIcon::~TrayIcon() { delete menu_; }

void TrayIcon::MountsChanged() {
  Guard([this] { flow_->MountsChanged(); });
}

void TrayIcon::ShowSetting() {
  const flows::AutoBackupSetting& setting = flow_->Setting();
  autoBackup_->setChecked(setting.automatic);
  ejectAfterRun_->setChecked(setting.ejectAfterRun);
  // The eject-after-run item is shown only while automatic backup is on.
  ejectAfterRun_->setVisible(setting.automatic);
}

void TrayIcon::ShowMainWindow() {
  TForm1* main = forms_.Form1.get();
  // showNormal brings back a minimised or hidden main window; raise and activateWindow then bring
  // it to the front.
  main->showNormal();
  main->raise();
  main->activateWindow();
}

// Busy while any modal widget is open, for example Form5 running under exec.
bool TrayIcon::Busy() { return QApplication::activeModalWidget() != nullptr; }

void TrayIcon::RunBackupWindow() {
  forms_.Form3->ShowFolderList();
  // Blocks in Form5's event loop until it closes.
  forms_.Form5->exec();
}

void TrayIcon::ShowFolderList() { forms_.Form3->ShowFolderList(); }

bool TrayIcon::BackupWindowInFront() { return forms_.Form5->isActiveWindow(); }

const platform::StringList& TrayIcon::RunReport() { return forms_.Form5->ReportList(); }

void TrayIcon::Notice(const flows::NoticeText& text) {
  // desktop_.notice returns false when it could not show the text, and the icon's balloon shows it
  // instead; title and body are read as UTF-8 here.
  if (!desktop_.notice(text))
    icon_->showMessage(QString::fromStdString(text.title), QString::fromStdString(text.body));
}

TrayIcon::Ejected TrayIcon::Eject(char letter) { return desktop_.eject(letter); }

}  // namespace ui
