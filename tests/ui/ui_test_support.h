// Helpers for the window tests: the application they run in, modal
// dialogs answered from a timer as a user would answer them, an Env that
// counts beeps and injects faults, and finding controls by name.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <set>
#include <string>

#include "platform/env.h"
#include "scoped_env.h"
#include "ui/application.h"
#include "ui/platform_hooks.h"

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

// Counts beeps and lets a test act before a file is created (to post a
// click, to fail or to throw).
class TestEnv : public platform::EnvWrapper {
 public:
  explicit TestEnv(platform::Env* target);
  TestEnv(const TestEnv&) = delete;
  TestEnv& operator=(const TestEnv&) = delete;

  void Beep() override { ++beeps; }
  std::int32_t FileCreate(const std::string& path, platform::Share share) override;
  std::int32_t FileWrite(std::int32_t handle, const void* buffer, std::int32_t count) override;
  std::int64_t FileCopyData(std::int32_t in, std::int32_t out, std::int64_t count) override;
  bool FileClose(std::int32_t handle) override;
  std::unique_ptr<platform::Listing> FindFirst(const std::string& pattern,
                                               std::int32_t mask) override;

  int beeps = 0;
  // Called with the path before every creation; returns false to fail it.
  std::function<bool(const std::string& path)> beforeCreate;
  // When set, every write to a file created on drive e: writes nothing.
  bool mediumFull = false;
  // When set, listings return every entry whatever the mask asks for, as
  // a system that leaves the filtering to its caller.
  bool ignoreListingMask = false;

 private:
  std::set<std::int32_t> mediumHandles_;
  testing_support::ScopedEnv installed_;
};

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
