// Loaded into the real program (LD_PRELOAD) by the start-up tests: answers
// each message dialog with its "OK" and appends its title, a TAB and its
// text, one line a dialog, to the file MURAVELT_TEST_ANSWERS names.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

void AnswerDialog() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible() || modal->objectName() != QStringLiteral("MessageDialog"))
    return;
  auto* ok = modal->findChild<QPushButton*>(QStringLiteral("OK"));
  const auto* text = modal->findChild<QLabel*>(QStringLiteral("Text"));
  if (!ok || !text) return;
  QFile answers(qEnvironmentVariable("MURAVELT_TEST_ANSWERS"));
  if (answers.open(QIODevice::Append))
    answers.write((modal->windowTitle() + u'\t' + text->text() + u'\n').toUtf8());
  answers.close();
  ok->click();
}

void StartAnswering() {
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, &AnswerDialog);
  poll->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartAnswering)
