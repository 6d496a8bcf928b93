/*
 * Implements the window-test helpers: a timer polls from whatever event loop is running, so tests
 * can answer modal dialogs the way a user would. It also sends clicks, typed text and close
 * requests. TestEnv wraps another platform::Env and lets a test veto file creation, make the
 * medium look full, or widen directory listings. Handles opened on drive e: are tracked from
 * create to close, so only writes to the medium are affected when it is full.
 */
#include "ui_test_support.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace ui_test {

namespace {
constexpr int kPollMs = 10;
// After 20 s of polling, the test aborts with qFatal instead of hanging on a window that never
// reaches the awaited state.
constexpr qint64 kGiveUpMs = 20000;
}  // namespace

void Eventually(std::function<bool()> step) {
  // The timer is parented to qApp, so it keeps firing inside the nested loops of modal dialogs and
  // runs. The elapsed clock lives on the heap because the lambda outlives this call; it is deleted
  // only once step succeeds.
  auto* timer = new QTimer(qApp);
  auto* waited = new QElapsedTimer;
  waited->start();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, step = std::move(step)] {
    if (waited->elapsed() > kGiveUpMs) qFatal("a window never reached the state the test waits for");
    // The step may open a nested loop in which this timer must not fire again.
    timer->stop();
    if (step()) {
      delete waited;
      timer->deleteLater();
      return;
    }
    // The timer is re-armed only after a failed step. A step that opened its own loop therefore
    // cannot be re-entered by this timer.
    timer->start(kPollMs);
  });
  timer->start(kPollMs);
}

void AnswerModal(std::function<bool(QWidget*)> answer) {
  Eventually([answer = std::move(answer)] {
    QWidget* modal = QApplication::activeModalWidget();
    // An inactive or hidden modal counts as a failed step, as does an answer returning false.
    // Polling simply continues, so answers can wait for a window to reach a given state.
    return modal && modal->isVisible() && answer(modal);
  });
}

void AnswerMessage(const QString& button, Shown* shown) {
  AnswerModal([button, shown](QWidget* modal) {
    if (modal->objectName() != QStringLiteral("MessageDialog")) return false;
    if (shown) {
      shown->title = modal->windowTitle();
      shown->text = Control<QLabel>(modal, "Text")->text();
    }
    // The button is found by its object name ("OK" or "Cancel"), not by its shown caption, which
    // may differ, such as "ｷｬﾝｾﾙ".
    Control<QPushButton>(modal, button.toLatin1().constData())->click();
    return true;
  });
}

void Press(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

void Type(QWidget* widget, const QString& text) {
  for (char32_t character : text.toUcs4()) {
    // Each UCS-4 code point becomes one key event. A character outside the BMP is sent as a single
    // text, not as two surrogate halves; the key code 0 leaves the widget to use the text.
    const QString typed = QString::fromUcs4(&character, 1);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(widget, &release);
  }
}

void PressCloseBox(QWidget* window) {
  // The window system's close request, as the title bar sends it.
  if (QWindow* handle = window->windowHandle())
    handle->close();
  else
    window->close();
}

TestEnv::TestEnv(platform::Env* target)
    : platform::EnvWrapper(target), installed_(this) {}

std::int32_t TestEnv::FileCreate(const std::string& path, platform::Share share) {
  if (beforeCreate && !beforeCreate(path)) return -1;
  const std::int32_t handle = target()->FileCreate(path, share);
  // Only successful handles (above 0) on paths starting with e or E are remembered as the
  // medium's. FileClose forgets them again, so a reused handle number is not mistaken for the
  // medium.
  if (handle > 0 && (path[0] == 'e' || path[0] == 'E')) mediumHandles_.insert(handle);
  return handle;
}

bool TestEnv::FileClose(std::int32_t handle) {
  mediumHandles_.erase(handle);
  return target()->FileClose(handle);
}

std::int32_t TestEnv::FileWrite(std::int32_t handle, const void* buffer, std::int32_t count) {
  // With mediumFull set, a write to a medium handle reports 0 bytes written without reaching the
  // wrapped Env; writes to other drives go through.
  if (mediumFull && mediumHandles_.count(handle) != 0) return 0;
  return target()->FileWrite(handle, buffer, count);
}

std::int64_t TestEnv::FileCopyData(std::int32_t in, std::int32_t out, std::int64_t count) {
  // Declined, so that a full medium meets the copy's writes.
  if (mediumFull && mediumHandles_.count(out) != 0) return 0;
  return target()->FileCopyData(in, out, count);
}

std::unique_ptr<platform::Listing> TestEnv::FindFirst(const std::string& pattern,
                                                     std::int32_t mask) {
  // With ignoreListingMask set, the caller's attribute mask is replaced by faAnyFile, so listings
  // return every entry.
  return target()->FindFirst(pattern, ignoreListingMask ? platform::faAnyFile : mask);
}

}  // namespace ui_test
