/*
 * Main window: shows the backup drive and offers the backup, the drive setting, the folder editor
 * and help from buttons and a menu, with every handler passed through Guard. The constructor
 * builds the fixed-size client and ends in FormCreate, which sets C: as the drive until one is
 * loaded. SetForms must hand over the dialogs before the first show, because FormShow and the
 * handlers use them. On the first show the program makes, the window is centred and FormShow loads
 * the saved drive setting. When that load returns 0, FormShow asks for a drive through the drive
 * dialog.
 */
#include "ui/muravelt_1.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QShowEvent>

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "platform/dialogs.h"
#include "platform/env.h"
#include "ui/backup_exec.h"
#include "ui/form_button.h"
#include "ui/form_controls.h"
#include "ui/form_font.h"
#include "ui/form_placement.h"
#include "ui/guarded.h"
#include "ui/qcp932.h"
#include "ui/set_back_drv.h"
#include "ui/set_target.h"
#include "ui/setumei.h"

#ifndef MURAVELT_VERSION
#error "MURAVELT_VERSION comes from the build"
#endif

namespace ui {

namespace {

const QColor kPanelGrey{0x80, 0x80, 0x80};
// The client area the controls are placed in; the window's own size adds the menu bar's height to
// it.
constexpr QSize kClientSize{396, 141};

// Gives each menu action an object name, so it can be found by name like the form's other
// controls.
QAction* MenuItem(QMenu* menu, const QString& objectName, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(objectName);
  return item;
}

// Shows an information box with one OK button; the text is converted to CP932 because
// platform::MessageDlg takes that encoding.
void Inform(const QString& text) {
  platform::MessageDlg(ToCp932(text), platform::DialogKind::Information,
                       platform::DialogButtons::Ok);
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("ＭＯ その他 リムーバブルメディアへの バックアップユーティリティ"));
  setFont(FormFont(13));

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Client"));
  client->setFixedSize(kClientSize);
  setCentralWidget(client);

  Label1 = PlaceLabel(client, QStringLiteral("Label1"),
                      QStringLiteral("バックアップメディアのドライブ番号："), {16, 8, 234, 13});
  Edit1 = PlaceDisplayField(client, QStringLiteral("Edit1"), {256, 4, 49, 21}, kLime);
  Button1 = new FormButton(QStringLiteral("Button1"), QStringLiteral("バックアップ"), client);
  Button1->setGeometry(8, 40, 121, 41);
  Button2 = new FormButton(QStringLiteral("Button2"), QStringLiteral("終了"), client);
  Button2->setGeometry(312, 40, 73, 33);
  Panel1 = new QFrame(client);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 88, 393, 49);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setAutoFillBackground(true);
  QPalette panelColours = Panel1->palette();
  panelColours.setColor(QPalette::Window, kPanelGrey);
  panelColours.setColor(QPalette::WindowText, kYellow);
  Panel1->setPalette(panelColours);
  Label2 = PlaceLabel(Panel1, QStringLiteral("Label2"),
                      QStringLiteral("（ 最大 2Gbyteまでの MO等のリムーバブルメディアに対応 ）"),
                      {8, 8, 370, 13});

  File1 = menuBar()->addMenu(QStringLiteral("Menu"));
  File1->setObjectName(QStringLiteral("File1"));
  N1 = MenuItem(File1, QStringLiteral("N1"), QStringLiteral("バックアップメディアの ドライブ番号設定"));
  N2 = MenuItem(File1, QStringLiteral("N2"), QStringLiteral("バックアップ対象の フォルダ指定"));
  N3 = MenuItem(File1, QStringLiteral("N3"), QStringLiteral("バックアップ（退避）"));
  N4 = MenuItem(File1, QStringLiteral("N4"), QStringLiteral("リストア（復元）"));
  Exit1 = MenuItem(File1, QStringLiteral("Exit1"), QStringLiteral("終了"));
  Help1 = menuBar()->addMenu(QStringLiteral("Help"));
  Help1->setObjectName(QStringLiteral("Help1"));
  About1 = MenuItem(Help1, QStringLiteral("About1"), QStringLiteral("バージョン情報"));
  N5 = MenuItem(Help1, QStringLiteral("N5"), QStringLiteral("説明"));
  // Fixing the size to the client plus the menu bar keeps the designed client area whole and
  // leaves the window unresizable.
  setFixedSize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());

  connect(Button1, &FormButton::clicked, this, Guarded(this, &TForm1::Button1Click));
  connect(Button2, &FormButton::clicked, this, Guarded(this, &TForm1::Button2Click));
  connect(N1, &QAction::triggered, this, Guarded(this, &TForm1::N1Click));
  connect(N2, &QAction::triggered, this, Guarded(this, &TForm1::N2Click));
  connect(N3, &QAction::triggered, this, Guarded(this, &TForm1::N3Click));
  connect(N4, &QAction::triggered, this, Guarded(this, &TForm1::N4Click));
  connect(Exit1, &QAction::triggered, this, Guarded(this, &TForm1::Exit1Click));
  connect(About1, &QAction::triggered, this, Guarded(this, &TForm1::About1Click));
  connect(N5, &QAction::triggered, this, Guarded(this, &TForm1::N5Click));
  setTabOrder(Button1, Button2);

  // The drive is set to C: before any show, so the field has a value until FormShow loads or asks
  // for one.
  FormCreate();
}

void TForm1::SetForms(TForm2* driveDialog, TForm3* editor, TForm5* backupWindow, TForm6* help) {
  form2_ = driveDialog;
  form3_ = editor;
  form5_ = backupWindow;
  form6_ = help;
}

void TForm1::FormCreate() { filesub::SetBackupDrive("C:"); }

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Shows from the window system, such as restoring from minimised, are spontaneous and skipped;
  // shownOnce_ keeps later program shows from repeating the start-up steps.
  if (event->spontaneous() || shownOnce_) return;
  shownOnce_ = true;
  // Centring uses the frame size, so the title bar is counted.
  move(CentredOnScreen(this, frameGeometry().size()));
  Button1->setFocus();
  // showEvent is called by the toolkit, not through a Guarded slot, so FormShow is wrapped here.
  Guard([this] { FormShow(); });
}

// Runs before the window is first on screen, so that a first start asks
// for the drive before anything else appears.
void TForm1::FormShow() {
  // A result of 0 means no drive was loaded: the user picks one in the drive dialog, and it is
  // saved at once.
  if (filesub::LoadDriveSetting() == 0) {
    form2_->exec();
    TakeDriveFromDialog();
  }
  ShowBackupDrive();
}

void TForm1::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // Closed is emitted after the base handler has accepted the close.
  emit Closed();
}

// filesub keeps the drive as CP932 text; it is converted only for display.
void TForm1::ShowBackupDrive() { Edit1->setText(FromCp932(filesub::BackupDrive.Text())); }

// The result of the dialog's exec() is not checked; its DriveText is taken and saved each time
// this runs.
void TForm1::TakeDriveFromDialog() {
  filesub::SetBackupDrive(form2_->DriveText());
  filesub::SaveDriveSetting();
}

// The backup window opens only when the folder list loads, and the editor is refreshed first so it
// shows the list just read. Otherwise the user hears a beep and gets the engine's error message.
void TForm1::Button1Click() {
  if (engine::LoadFolderList()) {
    form3_->ShowFolderList();
    form5_->exec();
    return;
  }
  platform::Env::Default()->Beep();
  platform::MessageDlg(engine::kNoFolderListMessage, platform::DialogKind::Error,
                       platform::DialogButtons::Ok);
}

void TForm1::Button2Click() { close(); }

void TForm1::N1Click() {
  form2_->exec();
  TakeDriveFromDialog();
  ShowBackupDrive();
}

void TForm1::N2Click() {
  // Picking the menu entry again while the editor is open brings it to the front instead of
  // showing it a second time.
  if (form3_->isVisible()) {
    form3_->raise();
    form3_->activateWindow();
    return;
  }
  form3_->show();
}

// The menu's backup entry takes the same path as the button, including the folder-list check.
void TForm1::N3Click() { Button1Click(); }

void TForm1::N4Click() { Inform(QStringLiteral("すみません。未対応です。")); }

void TForm1::N5Click() { form6_->exec(); }

void TForm1::Exit1Click() { close(); }

// MURAVELT_VERSION must be a string literal from the build; the #error above stops any build that
// lacks it.
void TForm1::About1Click() {
  Inform(QStringLiteral("Muravelt  バージョン %1\n"
                        "ＭＯ その他 リムーバブルメディアへの バックアップユーティリティ")
             .arg(QStringLiteral(MURAVELT_VERSION)));
}

}  // namespace ui
