// Rules every window shares: Escape closes none, Enter acts only on the
// focused button, the tab order, and the help window's text.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "ui/qt/add_target.h"
#include "ui/qt/backup_exec.h"
#include "ui/qt/forms.h"
#include "ui/qt/muravelt_1.h"
#include "ui/qt/set_back_drv.h"
#include "ui/qt/set_target.h"
#include "ui/qt/setumei.h"
#include "ui_test_support.h"
#include "window_fixture.h"

using ui_test::Control;

namespace {

// Only Form2 to Form6 are searched, so Form1 can't be found here and tabOrder fetches it apart. An
// unknown name ends the whole run through qFatal, so callers never get a null window.
QWidget* FormNamed(const ui::Forms& forms, const QString& name) {
  for (QWidget* form : std::initializer_list<QWidget*>{forms.Form2, forms.Form3, forms.Form4,
                                                       forms.Form5, forms.Form6})
    if (form->objectName() == name) return form;
  qFatal("no form %s", qPrintable(name));
}

// Collects `steps` object names, starting at `first` and following Qt's focus chain the way Tab
// presses would. The expected lists repeat their first name at the end, so N+1 names prove the
// chain wraps back after N controls. For example, {"Button1", "Button2", "Button1"} takes three
// steps and requires Button2's successor to be Button1 again.
QStringList TabChain(QWidget* first, int steps) {
  QStringList chain;
  QWidget* widget = first;
  for (int i = 0; i < steps; ++i) {
    chain << widget->objectName();
    widget = widget->nextInFocusChain();
    // Widgets without Tab focus, or hidden within the starting window, sit in the focus chain but
    // are no stop for Tab, so they are passed over.
    while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(first->window()))
      widget = widget->nextInFocusChain();
  }
  return chain;
}

}  // namespace

class FormKeysTest : public ui_test::WindowFixture {
  Q_OBJECT

 private slots:
  // Runs before every test function and every data row, so each row gets fresh drives and forms.
  // cleanup's TearDown undoes them after each row.
  void init() {
    SetUpDrives();
    OpenForms();
  }
  void cleanup() { TearDown(); }

  void escapeClosesNoWindow_data() {
    QTest::addColumn<QString>("form");
    for (const char* name : {"Form2", "Form3", "Form4", "Form6"}) QTest::newRow(name) << name;
  }
  void escapeClosesNoWindow() {
    QFETCH(QString, form);
    QWidget* window = FormNamed(*forms_, form);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Key events go to the focus widget, so Escape is sent there. A window with no focus widget
    // gets the key itself.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
    // Still visible means neither the focused control nor the window treated Escape as a close.
    QVERIFY(window->isVisible());
    window->hide();
  }

  // No default button: Enter on the drive list leaves the dialog open,
  // Enter on the focused OK presses it.
  void enterActsOnlyOnTheFocusedButton() {
    auto* dialog = forms_->Form2;
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* ok = Control<QPushButton>(dialog, "Button1");
    // Neither flag is set, so Enter pressed in another control of the dialog cannot reach this
    // button.
    QVERIFY(!ok->isDefault() && !ok->autoDefault());
    Control<QWidget>(dialog, "DirBox1")->setFocus();
    QTest::keyClick(Control<QWidget>(dialog, "DirBox1"), Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    // The drive text is still empty, so the Enter on the list accepted nothing.
    QCOMPARE(dialog->DriveText(), std::string());
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    // Polls, processing events, until the dialog has hidden after OK.
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->DriveText(), std::string("c:"));
  }

  void tabOrder_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("chain");
    QTest::newRow("main window") << "Form1" << QStringList{"Button1", "Button2", "Button1"};
    QTest::newRow("drive dialog") << "Form2" << QStringList{"DirBox1", "Button1", "DirBox1"};
    QTest::newRow("editor") << "Form3"
                            << QStringList{"ListBox1", "Button1", "Button2", "Button3",
                                           "Button4", "Edit1", "ListBox1"};
    QTest::newRow("picker") << "Form4"
                            << QStringList{"DirListBox", "Button1", "Button2", "DirCombo",
                                           "DirListBox"};
    QTest::newRow("backup window") << "Form5" << QStringList{"ListBox1", "Button1", "Button2",
                                                             "ListBox1"};
  }
  void tabOrder() {
    QFETCH(QString, form);
    QFETCH(QStringList, chain);
    // Form1 is held through a smart pointer (hence .get()) and is outside FormNamed's list.
    QWidget* window = form == QStringLiteral("Form1") ? forms_->Form1.get()
                                                      : FormNamed(*forms_, form);
    // The walk starts at the control named first in the expected chain.
    QWidget* first = Control<QWidget>(window, chain.front().toLatin1().constData());
    QCOMPARE(TabChain(first, static_cast<int>(chain.size())), chain);
  }

  void helpWindowShowsTheHelpTextModally() {
    QString firstLine, lastLine;
    bool readOnly = false;
    // Acts only on a modal named Form6. It reads the memo while the help window is still up, then
    // closes it by the close box. The values are therefore set once trigger returns.
    ui_test::AnswerModal([&](QWidget* modal) {
      if (modal->objectName() != QStringLiteral("Form6")) return false;
      auto* memo = Control<QPlainTextEdit>(modal, "Memo1");
      const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
      firstLine = lines.front();
      // A text ending in a newline splits with an empty last item, so the line before it is taken.
      // For example, "a\nb\n" gives ["a", "b", ""] and then "b".
      lastLine = lines.last().isEmpty() ? lines[lines.size() - 2] : lines.last();
      readOnly = memo->isReadOnly();
      ui_test::PressCloseBox(modal);
      return true;
    });
    Control<QAction>(forms_->Form1.get(), "N5")->trigger();
    QCOMPARE(firstLine, QStringLiteral("★★★　　リムーバブルメディアへのバックアップユーティリティ　　★★★"));
    QCOMPARE(lastLine, QStringLiteral("以上"));
    QVERIFY(readOnly);
    // The window title stays as its object name.
    QCOMPARE(forms_->Form6->windowTitle(), QStringLiteral("Form6"));
  }
};

MURAVELT_UI_TEST_MAIN(FormKeysTest)
#include "form_keys_test.moc"
