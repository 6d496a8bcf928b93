/*
 * Builds the main window from the shared layout and texts, and connects its buttons and menu items
 * through Guarded. Each command goes to the shared flows together with a MainSide, which lets them
 * open the drive dialog, update the drive field and run the backup window. SetForms must run
 * before any command or the first show, because MainSide and the menu handlers use the stored
 * window pointers. The first programmatic show centres the window, focuses the backup button and
 * runs the start-up flow. Closing emits Closed.
 */
#include "ui/qt/muravelt_1.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QShowEvent>

#include "ui/common/form_flows.h"
#include "ui/common/form_texts.h"
#include "ui/qt/backup_exec.h"
#include "ui/qt/form_button.h"
#include "ui/qt/form_controls.h"
#include "ui/qt/form_font.h"
#include "ui/qt/form_placement.h"
#include "ui/qt/guarded.h"
#include "ui/qt/qcp932.h"
#include "ui/qt/set_back_drv.h"
#include "ui/qt/set_target.h"
#include "ui/qt/setumei.h"

#ifndef MURAVELT_VERSION
#error "MURAVELT_VERSION comes from the build"
#endif

namespace ui {

namespace {

namespace lay = layout::form1;

const QColor kPanelGrey = FromColorRef(layout::kPanelGrey);
// This is the client area only; the window adds the menu bar's height to it.
constexpr QSize kClientSize{lay::kClient.width, lay::kClient.height};

// Adds a menu entry, converting its CP932 caption for display and giving it an object name.
QAction* MenuItem(QMenu* menu, const QString& objectName, const char* caption) {
  QAction* item = menu->addAction(Text(caption));
  item->setObjectName(objectName);
  return item;
}

// The toolkit's part of the main window's commands.
class MainSide : public flows::MainWindowSide {
 public:
  // It holds borrowed pointers to windows that outlive it; one is made on the stack for each
  // command.
  MainSide(TForm2* driveDialog, TForm3* editor, TForm5* backupWindow, QLineEdit* driveField)
      : driveDialog_(driveDialog), editor_(editor), backupWindow_(backupWindow),
        driveField_(driveField) {}
  // OpenOn must come before exec, because the dialog reads the stored drive in its FormShow. exec
  // blocks until the dialog closes. Any close other than OK yields nullopt, even if an earlier
  // showing chose a drive.
  std::optional<std::string> RunDriveDialog(const std::string& storedDrive) override {
    driveDialog_->OpenOn(storedDrive);
    driveDialog_->exec();
    if (!driveDialog_->Chosen()) return std::nullopt;
    return driveDialog_->DriveText();
  }
  void ShowBackupDrive(const std::string& driveCp932) override {
    driveField_->setText(FromCp932(driveCp932));
  }
  void RunBackupWindow() override {
    // The editor's folder list is prepared before the backup window runs modally.
    editor_->ShowFolderList();
    backupWindow_->exec();
  }

 private:
  TForm2* driveDialog_;
  TForm3* editor_;
  TForm5* backupWindow_;
  QLineEdit* driveField_;
};

}  // namespace

// The window has a minimise button but no maximise button, to match the fixed size set below.
TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Text(texts::kForm1Caption));
  setFont(FormFont(lay::kFontHeight));

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Client"));
  // A fixed client size lets the layout's absolute geometries place each control.
  client->setFixedSize(kClientSize);
  setCentralWidget(client);

  Label1 = PlaceLabel(client, QStringLiteral("Label1"), Text(texts::kForm1Label1), At(lay::kLabel1));
  Edit1 = PlaceDisplayField(client, QStringLiteral("Edit1"), At(lay::kEdit1), kLime);
  Button1 = new FormButton(QStringLiteral("Button1"), Text(texts::kForm1Button1), client);
  Button1->setGeometry(At(lay::kButton1));
  Button2 = new FormButton(QStringLiteral("Button2"), Text(texts::kForm1Button2), client);
  Button2->setGeometry(At(lay::kButton2));
  Panel1 = new QFrame(client);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(At(lay::kPanel1));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Autofill paints the panel's own grey behind Label2, and Label2 inherits the yellow WindowText
  // from the panel's palette.
  Panel1->setAutoFillBackground(true);
  QPalette panelColours = Panel1->palette();
  panelColours.setColor(QPalette::Window, kPanelGrey);
  panelColours.setColor(QPalette::WindowText, kYellow);
  Panel1->setPalette(panelColours);
  Label2 = PlaceLabel(Panel1, QStringLiteral("Label2"), Text(texts::kForm1Label2), At(lay::kLabel2));

  File1 = menuBar()->addMenu(Text(texts::kFile1));
  File1->setObjectName(QStringLiteral("File1"));
  N1 = MenuItem(File1, QStringLiteral("N1"), texts::kN1);
  N2 = MenuItem(File1, QStringLiteral("N2"), texts::kN2);
  N3 = MenuItem(File1, QStringLiteral("N3"), texts::kN3);
  N4 = MenuItem(File1, QStringLiteral("N4"), texts::kN4);
  Exit1 = MenuItem(File1, QStringLiteral("Exit1"), texts::kExit1);
  Help1 = menuBar()->addMenu(Text(texts::kHelp1));
  Help1->setObjectName(QStringLiteral("Help1"));
  About1 = MenuItem(Help1, QStringLiteral("About1"), texts::kAbout1);
  N5 = MenuItem(Help1, QStringLiteral("N5"), texts::kN5);
  // The menu bar's height is added because the client size covers only the controls.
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

  // FormCreate runs once all controls exist but before SetForms, so it must not rely on the window
  // pointers.
  FormCreate();
}

void TForm1::SetForms(TForm2* driveDialog, TForm3* editor, TForm5* backupWindow, TForm6* help) {
  form2_ = driveDialog;
  form3_ = editor;
  form5_ = backupWindow;
  form6_ = help;
}

void TForm1::FormCreate() { flows::MainFormCreate(); }

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // shownOnce_ limits centring, focus and the start-up flow to the first programmatic show.
  // Showing the window again after a hide skips them.
  if (event->spontaneous() || shownOnce_) return;
  shownOnce_ = true;
  move(CentredOnScreen(this, frameGeometry().size()));
  Button1->setFocus();
  Guard([this] { FormShow(); });
}

// Runs before the window is first on screen, so that a first start asks
// for the drive before anything else appears.
void TForm1::FormShow() {
  MainSide side(form2_, form3_, form5_, Edit1);
  flows::MainFormShow(side);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The base handler accepts the event. main connects Closed to quit with a queued connection, so
  // the loop ends after this handler returns.
  QMainWindow::closeEvent(event);
  emit Closed();
}

void TForm1::Button1Click() {
  MainSide side(form2_, form3_, form5_, Edit1);
  flows::BackupCommand(side);
}

void TForm1::Button2Click() { close(); }

void TForm1::N1Click() {
  MainSide side(form2_, form3_, form5_, Edit1);
  flows::DriveCommand(side);
}

void TForm1::N2Click() {
  // An editor that is already visible is raised and activated instead of being shown again.
  if (form3_->isVisible()) {
    form3_->raise();
    form3_->activateWindow();
    return;
  }
  form3_->show();
}

// This menu entry repeats the backup button's command.
void TForm1::N3Click() { Button1Click(); }

void TForm1::N4Click() { flows::RestoreCommand(); }

// The help window runs modally.
void TForm1::N5Click() { form6_->exec(); }

void TForm1::Exit1Click() { close(); }

// MURAVELT_VERSION must come from the build; the #error above stops compilation without it.
void TForm1::About1Click() { flows::AboutCommand(MURAVELT_VERSION); }

}  // namespace ui
