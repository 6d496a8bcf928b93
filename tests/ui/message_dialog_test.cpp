// The platform's message dialog and error report as the windows show them.
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "text_forms.h"
#include "ui/qt/guarded.h"
#include "ui/qt/message_dialog.h"
#include "ui_test_support.h"

using platform::DialogButtons;
using platform::DialogKind;
using platform::DialogResult;
using ui_test::AnswerModal;
using ui_test::Control;
using testing_support::Cp932;

// Registering the three enums lets them be QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(DialogButtons)
Q_DECLARE_METATYPE(DialogKind)
Q_DECLARE_METATYPE(DialogResult)

namespace {

// Raises a platform error from its handlers, a mouse press and a close,
// guarded as the program's windows guard theirs.
class FailingWindow : public QWidget {
 public:
  // While true, the close handler throws. The test clears it at the end so a close can finally
  // succeed.
  bool failClose = true;

 protected:
  void mousePressEvent(QMouseEvent*) override {
    ui::Guard([] { throw platform::PlatformError(Cp932("書き込めません")); });
  }
  void closeEvent(QCloseEvent* event) override {
    // The test expects a failed close to leave the window up. Guard's false result, after the
    // lambda threw, ignores the close event for that reason.
    const bool closed = ui::Guard([this] {
      if (failClose) throw platform::PlatformError(Cp932("閉じられません (5)"));
    });
    if (!closed) event->ignore();
  }
};

// Shows a message and answers it with act(dialog).
DialogResult Answered(DialogButtons buttons, std::function<void(QWidget*)> act,
                      DialogKind kind = DialogKind::Warning) {
  // The answer is registered before MessageDlg, since MessageDlg blocks until the dialog is
  // answered.
  AnswerModal([act = std::move(act)](QWidget* modal) {
    // Aborts the run instead of waiting forever on a dialog that never appeared.
    if (!QTest::qWaitForWindowExposed(modal)) qFatal("the message never showed");
    act(modal);
    return true;
  });
  return platform::MessageDlg(Cp932("よろしいですか"), kind, buttons);
}

}  // namespace

class MessageDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void keysAndCloseBox_data() {
    QTest::addColumn<DialogButtons>("buttons");
    QTest::addColumn<QString>("action");
    QTest::addColumn<DialogResult>("expected");
    const auto ok = DialogButtons::Ok;
    const auto okCancel = DialogButtons::OkCancel;
    // With OK and ｷｬﾝｾﾙ, Escape and the close box give Cancel. With OK alone, rows 205 and 206
    // show both give Ok.
    QTest::newRow("Enter takes the default OK") << okCancel << "Enter" << DialogResult::Ok;
    QTest::newRow("Escape is ｷｬﾝｾﾙ") << okCancel << "Escape" << DialogResult::Cancel;
    QTest::newRow("close box is ｷｬﾝｾﾙ") << okCancel << "close" << DialogResult::Cancel;
    // The Tab first moves focus from OK to ｷｬﾝｾﾙ, so the Enter after it presses ｷｬﾝｾﾙ.
    QTest::newRow("Enter on a focused ｷｬﾝｾﾙ") << okCancel << "Tab Enter" << DialogResult::Cancel;
    QTest::newRow("OK alone: Escape is OK") << ok << "Escape" << DialogResult::Ok;
    QTest::newRow("OK alone: close box is OK") << ok << "close" << DialogResult::Ok;
  }
  void keysAndCloseBox() {
    QFETCH(DialogButtons, buttons);
    QFETCH(QString, action);
    QFETCH(DialogResult, expected);
    const DialogResult answer = Answered(buttons, [action](QWidget* dialog) {
      if (action == QStringLiteral("close")) {
        ui_test::PressCloseBox(dialog);
        return;
      }
      // Each key goes to the widget focused at that moment, so a Tab changes where the next Enter
      // lands.
      for (const QString& key : action.split(QLatin1Char(' '))) {
        QWidget* focused = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        // Any word other than Tab or Enter becomes Escape.
        QTest::keyClick(focused, key == QStringLiteral("Tab")      ? Qt::Key_Tab
                                 : key == QStringLiteral("Enter") ? Qt::Key_Return
                                                                  : Qt::Key_Escape);
      }
    });
    QCOMPARE(answer, expected);
  }

  void titlesAndIcons_data() {
    QTest::addColumn<DialogKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("warning") << DialogKind::Warning << QStringLiteral("警告");
    QTest::newRow("error") << DialogKind::Error << QStringLiteral("ｴﾗｰ");
    QTest::newRow("information") << DialogKind::Information << QStringLiteral("情報");
  }
  void titlesAndIcons() {
    QFETCH(DialogKind, kind);
    QFETCH(QString, title);
    QString shownTitle;
    bool hasIcon = false;
    QStringList buttons;
    Answered(
        DialogButtons::OkCancel,
        [&](QWidget* dialog) {
          shownTitle = dialog->windowTitle();
          hasIcon = !Control<QLabel>(dialog, "Icon")->pixmap().isNull();
          // Collects every button's text in findChildren order. This is compared against OK
          // followed by ｷｬﾝｾﾙ.
          for (auto* button : dialog->findChildren<QPushButton*>()) buttons << button->text();
          // Pressing OK ends the dialog, so Answered returns.
          Control<QPushButton>(dialog, "OK")->click();
        },
        kind);
    QCOMPARE(shownTitle, title);
    QVERIFY(hasIcon);
    QCOMPARE(buttons, (QStringList{"OK", "ｷｬﾝｾﾙ"}));
  }

  void textWrapsAtHalfTheScreenAndTheBoxIsCentred_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("short") << 10 << false;
    QTest::newRow("long") << 400 << true;
  }
  void textWrapsAtHalfTheScreenAndTheBoxIsCentred() {
    QFETCH(int, length);
    QFETCH(bool, wraps);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Built directly rather than through MessageDlg, so its Text label can be measured after Ask
    // returns.
    ui::MessageDialog dialog(QStringLiteral("情報"), QStyle::SP_MessageBoxInformation,
                             QString(length, QChar(u'あ')), DialogButtons::Ok);
    QPoint centre;
    AnswerModal([&](QWidget* modal) {
      // The frame centre is read while the modal is up on screen.
      centre = modal->frameGeometry().center();
      modal->close();
      return true;
    });
    dialog.Ask();
    const auto* text = Control<QLabel>(&dialog, "Text");
    QVERIFY(text->width() <= screen.width() / 2);
    // Any height above one and a half font lines means the text broke onto a second line. The
    // 10-character row stays on one line (false), and the 400-character row wraps (true).
    QCOMPARE(text->height() > text->fontMetrics().height() * 3 / 2, wraps);
    // A drift of up to 2 pixels, summed over both axes, is allowed from the screen centre.
    QVERIFY((centre - screen.center()).manhattanLength() <= 2);
  }

  // "." follows a text whose last character sorts after "."; the program
  // goes on with the next event, and a close that failed leaves the window.
  void platformErrorInAHandlerIsReportedAndTheProgramGoesOn() {
    FailingWindow window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QString title;
    QString text;
    AnswerModal([&](QWidget* modal) {
      title = modal->windowTitle();
      text = Control<QLabel>(modal, "Text")->text();
      Control<QPushButton>(modal, "OK")->click();
      return true;
    });
    // The press runs mousePressEvent, whose Guard reports the error through the modal answered
    // just above.
    QTest::mouseClick(&window, Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Muravelt"));
    QCOMPARE(text, QStringLiteral("書き込めません."));

    AnswerModal([&](QWidget* modal) {
      text = Control<QLabel>(modal, "Text")->text();
      Control<QPushButton>(modal, "OK")->click();
      return true;
    });
    // The close box runs closeEvent, which throws, reports and ignores the close.
    ui_test::PressCloseBox(&window);
    // No "." is added here: ')' (0x29) sorts before '.' (0x2E), while the earlier text ended in a
    // character above it.
    QCOMPARE(text, QStringLiteral("閉じられません (5)"));
    QVERIFY(window.isVisible());

    bool nextEventHandled = false;
    // A zero timer fires on a later turn of the event loop. Its firing shows the loop still runs
    // after both reports.
    QTimer::singleShot(0, [&] { nextEventHandled = true; });
    QTRY_VERIFY(nextEventHandled);
    // Cleared so that the next close goes through.
    window.failClose = false;
    window.close();
    QVERIFY(!window.isVisible());
  }
};

MURAVELT_UI_TEST_MAIN(MessageDialogTest)
#include "message_dialog_test.moc"
