// Helpers for the window tests: the application they run in, modal
// dialogs answered from a timer as a user would answer them, and finding
// controls by name; the Env they run over is window_test_env.h.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>

#include "ui/qt/application.h"
#include "ui/qt/platform_hooks.h"
#include "window_test_env.h"

namespace ui_test {

// Calls step every 10 ms from the event loop (also from nested loops, such
// as a modal dialog's or a run's) until it returns true.
void Eventually(std::function<bool()> step);

// Answers the next modal window: waits until one is active and answer(it)
// returns true.
void AnswerModal(std::function<bool(QWidget*)> answer);

// What a message dialog showed.
struct Shown {
  QString title;
  QString text;
};

// Answers the next platform message dialog with the button named "OK" or
// "Cancel" and records what it showed into *shown.
void AnswerMessage(const QString& button, Shown* shown);

// Clicks a button with the mouse, as a user would.
void Press(QWidget* button);

// Types text into widget, one key press per character (any script).
void Type(QWidget* widget, const QString& text);

// Presses the close box of a window.
void PressCloseBox(QWidget* window);

template <typename T>
T* Control(const QObject* form, const char* name) {
  T* control = form->findChild<T*>(QString::fromLatin1(name));
  if (!control) qFatal("no control %s in %s", name, qPrintable(form->objectName()));
  return control;
}

}  // namespace ui_test

// main() of a window test: the program's own application object, its
// dialog hooks, then the test.
#define MURAVELT_UI_TEST_MAIN(TestClass)                   \
  int main(int argc, char** argv) {                        \
    ui::MuraveltApplication app(argc, argv);               \
    ui::InstallDialogHooks();                              \
    TestClass test;                                        \
    return QTest::qExec(&test, argc, argv);                \
  }
