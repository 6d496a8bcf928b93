// The main window: shows the backup drive, offers the backup button and
// holds the menu through which every other window is reached.
#pragma once

#include <QMainWindow>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace ui {

class FormButton;
class TForm2;
class TForm3;
class TForm5;
class TForm6;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The windows the commands open; set once after all are created.
  void SetForms(TForm2* driveDialog, TForm3* editor, TForm5* backupWindow, TForm6* help);

  void FormCreate();
  void FormShow();
  void Button1Click();
  void Button2Click();
  void N1Click();
  void N2Click();
  void N3Click();
  void N4Click();
  void N5Click();
  void Exit1Click();
  void About1Click();

 signals:
  // The main window was closed: the program ends.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TForm2* form2_ = nullptr;
  TForm3* form3_ = nullptr;
  TForm5* form5_ = nullptr;
  TForm6* form6_ = nullptr;
  bool shownOnce_ = false;

  QLabel* Label1;
  QLineEdit* Edit1;
  FormButton* Button1;
  FormButton* Button2;
  QFrame* Panel1;
  QLabel* Label2;
  QMenu* File1;
  QMenu* Help1;
  QAction* N1;
  QAction* N2;
  QAction* N3;
  QAction* N4;
  QAction* Exit1;
  QAction* About1;
  QAction* N5;
};

}  // namespace ui
